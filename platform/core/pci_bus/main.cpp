// A small PCI bus driver: takes each host bridge through the allocation phases, and gives the devices their addresses.
#include <optional>

#include "lib/acpi_descriptors.h"
#include "lib/device_path.h"
#include "lib/protocols.h"
#include "platform/core/pci_bus/hierarchy.h"

namespace {

using Allocation = EFI_PCI_HOST_BRIDGE_RESOURCE_ALLOCATION_PROTOCOL;

struct RootBridge {
  EFI_HANDLE Handle = nullptr;
  std::optional<Hierarchy> Below;
};

constinit RootBridge gRoots[8] = {};

EFI_STATUS NumberBuses(Allocation& host, RootBridge& root) {
  void* list = nullptr;
  RETURN_IF_ERROR(host.StartBusEnumeration(&host, root.Handle, &list));
  const PoolPtr buses(static_cast<ACPI_QWORD_DESCRIPTOR*>(list));
  if (TRY(DescriptorsIn(list)).empty()) return EFI_NOT_FOUND;
  buses->AddrRangeMax = TRY(root.Below->Scan(DevicePathOf(root.Handle), buses->AddrRangeMin));
  buses->AddrLen = buses->AddrRangeMax - buses->AddrRangeMin + 1;
  return host.SetBusNumbers(&host, root.Handle, list);
}

EFI_STATUS Submit(Allocation& host, RootBridge& root) {
  void* requests = TRY(root.Below->Requests());
  const ScopeExit release([&] { FreePool(requests); });
  return host.SubmitResources(&host, root.Handle, requests);
}

EFI_STATUS Program(Allocation& host, RootBridge& root) {
  void* proposal = nullptr;
  RETURN_IF_ERROR(host.GetProposedResources(&host, root.Handle, &proposal));
  const ScopeExit release([&] { FreePool(proposal); });
  root.Below->Program(TRY(DescriptorsIn(proposal)));
  return EFI_SUCCESS;
}

struct Step {
  EFI_PCI_ALLOCATION_PHASE Phase;
  EFI_STATUS (*ForEachRoot)(Allocation& host, RootBridge& root);
};

constexpr Step kSteps[] = {
    {EfiPciHostBridgeBeginEnumeration},      {EfiPciHostBridgeBeginBusAllocation, NumberBuses},
    {EfiPciHostBridgeEndBusAllocation},      {EfiPciHostBridgeBeginResourceAllocation, Submit},
    {EfiPciHostBridgeAllocateResources},     {EfiPciHostBridgeSetResources, Program},
    {EfiPciHostBridgeEndResourceAllocation}, {EfiPciHostBridgeEndEnumeration},
};

EFI_STATUS Enumerate(EFI_HANDLE handle) {
  Allocation& host = *TRY(HandleProtocol<Allocation>(handle, gEfiPciHostBridgeResourceAllocationProtocolGuid));
  auto* hotPlug =
      HandleProtocol<EFI_PCI_HOT_PLUG_INIT_PROTOCOL>(handle, gEfiPciHotPlugInitProtocolGuid).ValueOr(nullptr);

  size_t count = 0;
  for (EFI_HANDLE root = nullptr; count < std::size(gRoots) && !IsError(host.GetNextRootBridge(&host, &root));
       ++count) {
    gRoots[count].Handle = root;
    gRoots[count].Below.emplace(
        *TRY(HandleProtocol<EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL>(root, gEfiPciRootBridgeIoProtocolGuid)), hotPlug);
  }

  for (const Step& step : kSteps) {
    RETURN_IF_ERROR(host.NotifyPhase(&host, step.Phase));
    for (RootBridge& root : std::span(gRoots, step.ForEachRoot != nullptr ? count : 0))
      RETURN_IF_ERROR(step.ForEachRoot(host, root));
  }
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ModuleMain() {
  for (EFI_HANDLE host : HandlesWith(gEfiPciHostBridgeResourceAllocationProtocolGuid)) RETURN_IF_ERROR(Enumerate(host));
  return EFI_SUCCESS;
}
