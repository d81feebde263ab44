#include "pci/allocation/allocation_protocol.h"

#include <algorithm>

#include "pci/allocation/descriptors.h"
#include "pci/allocation/mmio_hole.h"
#include "pci/bridges/bridges.h"
#include "record/pcd_tokens.h"

namespace {

using Self = EFI_PCI_HOST_BRIDGE_RESOURCE_ALLOCATION_PROTOCOL;

Result<PCI_HOST_BRIDGE_RECORD*> HostOf(Self* self) {
  if (self == nullptr) return Fail(EFI_INVALID_PARAMETER);
  return reinterpret_cast<PCI_HOST_BRIDGE_RECORD*>(self);
}

Result<PCI_ROOT_BRIDGE_RECORD*> RootOf(Self* self, EFI_HANDLE handle) {
  PCI_ROOT_BRIDGE_RECORD* root = PciFindRootBridgeByHandle(*TRY(HostOf(self)), handle);
  if (root == nullptr) return Fail(EFI_INVALID_PARAMETER);
  return root;
}

EFI_STATUS CheckPhase(const PCI_HOST_BRIDGE_RECORD& host, EFI_PCI_ALLOCATION_PHASE phase) {
  const auto follows = [&](EFI_PCI_ALLOCATION_PHASE previous) {
    return host.Phase == previous ? EFI_SUCCESS : EFI_INVALID_PARAMETER;
  };
  const auto isReady = [](const PCI_ROOT_BRIDGE_RECORD* root) { return root->Hidden || root->Submitted; };
  switch (phase) {
    case EfiPciHostBridgeBeginEnumeration:
    case EfiPciHostBridgeBeginBusAllocation:
    case EfiPciHostBridgeEndBusAllocation:
    case EfiPciHostBridgeBeginResourceAllocation: return EFI_SUCCESS;
    case EfiPciHostBridgeAllocateResources:
    case EfiPciHostBridgeSetResources:
      RETURN_IF_ERROR(follows(EFI_PCI_ALLOCATION_PHASE{phase - 1}));
      return std::ranges::all_of(host.RootBridges, isReady) ? EFI_SUCCESS : EFI_NOT_READY;
    case EfiPciHostBridgeFreeResources: return EFI_UNSUPPORTED;
    case EfiPciHostBridgeEndResourceAllocation: return follows(EfiPciHostBridgeSetResources);
    case EfiPciHostBridgeEndEnumeration: return follows(EfiPciHostBridgeEndResourceAllocation);
    default: return EFI_INVALID_PARAMETER;
  }
}

// No phase programs anything: SubmitResources allocates at once.
EFI_STATUS PciHbNotifyPhase(Self* self, EFI_PCI_ALLOCATION_PHASE phase) {
  PCI_HOST_BRIDGE_RECORD& host = *TRY(HostOf(self));
  RETURN_IF_ERROR(CheckPhase(host, phase));
  host.Phase = phase;
  return EFI_SUCCESS;
}

EFI_STATUS PciHbGetNextRootBridge(Self* self, EFI_HANDLE* handle) {
  if (handle == nullptr) return EFI_INVALID_PARAMETER;
  const PCI_ROOT_BRIDGE_RECORD* previous = *handle != nullptr ? TRY(RootOf(self, *handle)) : nullptr;
  const PCI_ROOT_BRIDGE_RECORD* next = NextVisibleRootBridge(*TRY(HostOf(self)), previous);
  if (next == nullptr) return previous != nullptr ? EFI_NOT_FOUND : EFI_INVALID_PARAMETER;
  *handle = next->Handle;
  return EFI_SUCCESS;
}

EFI_STATUS PciHbGetAllocAttributes(Self* self, EFI_HANDLE handle, uint64_t* attributes) {
  if (attributes == nullptr) return EFI_INVALID_PARAMETER;
  *attributes = TRY(RootOf(self, handle))->Host->Attributes;
  return EFI_SUCCESS;
}

EFI_STATUS PciHbStartBusEnumeration(Self* self, EFI_HANDLE handle, void** list) {
  if (list == nullptr) return EFI_INVALID_PARAMETER;
  const PCI_ROOT_BRIDGE_RECORD& root = *TRY(RootOf(self, handle));
  *list = TRY(PciBuildResourceDescriptors(root, DescriptorKind::Bus));
  root.Host->BusEnumerationStarted = true;
  return EFI_SUCCESS;
}

EFI_STATUS PciHbSetBusNumbers(Self* self, EFI_HANDLE handle, const void* list) {
  if (list == nullptr) return EFI_INVALID_PARAMETER;
  PCI_ROOT_BRIDGE_RECORD& root = *TRY(RootOf(self, handle));
  const bool retry = PcdGet(PCD_PCI_RETRY_BUS_ALLOCATION);
  const auto& first = *static_cast<const ACPI_QWORD_DESCRIPTOR*>(list);

  // An invalid list is not refused: a bus driver that only shortens AddrLen hands in one.
  if (PciValidateDescriptorList(list, DescriptorKind::Bus) != 0) {
    RETURN_IF_ERROR(PciReplaceRootBridgeRequests(root, list, DescriptorKind::Bus));
  } else if (retry && first.Tag == ACPI_QWORD_DESCRIPTOR_TAG) {
    RETURN_IF_ERROR(PciReplaceBusDescriptor(root, first));
  }
  if (retry) return EFI_OUT_OF_RESOURCES;
  root.BusesSet = true;
  return EFI_SUCCESS;
}

// A host bridge that combines the two kinds of memory takes no list that starts with a prefetchable request.
bool BreaksCombineRule(const PCI_HOST_BRIDGE_RECORD& host, const void* list) {
  if (host.Attributes != EFI_PCI_HOST_BRIDGE_COMBINE_MEM_PMEM || LoadUnaligned<uint8_t>(list) == ACPI_END_TAG)
    return false;
  return (static_cast<const ACPI_QWORD_DESCRIPTOR*>(list)->SpecificFlag & ACPI_MEMORY_PREFETCHABLE) ==
         ACPI_MEMORY_PREFETCHABLE;
}

EFI_STATUS PciHbSubmitResources(Self* self, EFI_HANDLE handle, const void* list) {
  if (list == nullptr) return EFI_INVALID_PARAMETER;
  PCI_ROOT_BRIDGE_RECORD& root = *TRY(RootOf(self, handle));
  if (IsError(PciReplaceRootBridgeRequests(root, list, DescriptorKind::Requests))) return EFI_INVALID_PARAMETER;
  if (BreaksCombineRule(*root.Host, list)) return EFI_INVALID_PARAMETER;
  root.Submitted = true;

  Result<Submission> submission = Submission::Start(root);
  if (!submission) return EFI_INVALID_PARAMETER;
  EFI_STATUS status = PciAllocateAndCheckMmioHole(*submission);
  if (status == EFI_UNSUPPORTED) status = PciAllocateRootBridgeResources(*submission);
  if (IsError(status)) return EFI_INVALID_PARAMETER;
  root.Allocated = true;
  return EFI_SUCCESS;
}

EFI_STATUS PciHbGetProposedResources(Self* self, EFI_HANDLE handle, void** list) {
  if (list == nullptr) return EFI_INVALID_PARAMETER;
  *list = TRY(PciBuildResourceDescriptors(*TRY(RootOf(self, handle)), DescriptorKind::All));
  return EFI_SUCCESS;
}

EFI_STATUS PciHbPreprocessController(Self* self, EFI_HANDLE handle, EFI_PCI_ADDRESS, uint32_t) {
  return RootOf(self, handle).Status();
}

}  // namespace

constinit const Self kPciResourceAllocation = {
    .NotifyPhase = PciHbNotifyPhase,
    .GetNextRootBridge = PciHbGetNextRootBridge,
    .GetAllocAttributes = PciHbGetAllocAttributes,
    .StartBusEnumeration = PciHbStartBusEnumeration,
    .SetBusNumbers = PciHbSetBusNumbers,
    .SubmitResources = PciHbSubmitResources,
    .GetProposedResources = PciHbGetProposedResources,
    .PreprocessController = PciHbPreprocessController,
};
