// Tells the bus driver about the hot-plug bridges and their padding.
#include <algorithm>
#include <array>
#include <bit>

#include "lib/acpi_descriptors.h"
#include "lib/device_path.h"
#include "lib/protocols.h"
#include "pci/bridges/bridges.h"
#include "pci/hot_plug/hot_plug.h"
#include "pci/hot_plug/setup_variables.h"
#include "uefi/variable_protocols.h"

namespace {

using Self = EFI_PCI_HOT_PLUG_INIT_PROTOCOL;

constexpr EFI_HPC_STATE kReady = EFI_HPC_STATE_INITIALIZED | EFI_HPC_STATE_ENABLED;

const PTR_LIST<PCI_HOT_PLUG_ENTRY>& EntriesOf(Self* self) {
  return reinterpret_cast<PCI_HOT_PLUG_CONTEXT*>(self)->Entries;
}

// 0 when the two are the same path; -1 when only one of them is there or their lengths differ.
int DevicePathCompare(const EFI_DEVICE_PATH_PROTOCOL* a, const EFI_DEVICE_PATH_PROTOCOL* b) {
  if (a == b) return 0;
  if (a == nullptr || b == nullptr) return -1;
  const ByteView first = DevicePathNodes(a);
  const ByteView second = DevicePathNodes(b);
  if (first.size() != second.size()) return -1;
  return CompareMem(first.data(), second.data(), first.size());
}

Result<const PCI_HOT_PLUG_ENTRY*> PciHpFindEntry(Self* self, const EFI_DEVICE_PATH_PROTOCOL* path) {
  if (self == nullptr) return Fail(EFI_INVALID_PARAMETER);
  for (const PCI_HOT_PLUG_ENTRY* entry : EntriesOf(self)) {
    if (DevicePathCompare(entry->Location.HpcDevicePath, path) == 0) return entry;
  }
  return Fail(EFI_NOT_FOUND);
}

ACPI_QWORD_DESCRIPTOR PciHpFillPaddingDescriptor(uint64_t amount, ACPI_RESOURCE_TYPE type, uint64_t granularity = 0,
                                                 uint8_t flags = 0) {
  return {
      .ResType = type,
      .GenFlag = ACPI_MIN_AND_MAX_FIXED,
      .SpecificFlag = flags,
      .AddrSpaceGranularity = granularity,
      .AddrRangeMax = type != ACPI_RESOURCE_BUS && std::has_single_bit(amount) ? amount - 1 : 1,
      .AddrLen = amount,
  };
}

Result<void*> DescribePadding(const PCI_HOT_PLUG_PADDING& padding) {
  const std::array descriptors = {
      PciHpFillPaddingDescriptor(padding.Buses, ACPI_RESOURCE_BUS),
      PciHpFillPaddingDescriptor(padding.Io, ACPI_RESOURCE_IO),
      PciHpFillPaddingDescriptor(padding.Memory32, ACPI_RESOURCE_MEMORY, 32),
      PciHpFillPaddingDescriptor(padding.Prefetchable32, ACPI_RESOURCE_MEMORY, 32, ACPI_MEMORY_PREFETCHABLE),
      PciHpFillPaddingDescriptor(padding.Memory64, ACPI_RESOURCE_MEMORY, 64),
      PciHpFillPaddingDescriptor(padding.Prefetchable64, ACPI_RESOURCE_MEMORY, 64, ACPI_MEMORY_PREFETCHABLE),
  };
  const auto isWanted = [](const ACPI_QWORD_DESCRIPTOR& descriptor) { return descriptor.AddrLen != 0; };
  PoolPtr list = TRY(NewDescriptorList(std::ranges::count_if(descriptors, isWanted)));
  std::ranges::copy_if(descriptors, list.Get(), isWanted);
  return list.Release();
}

EFI_STATUS PciHpGetRootHpcList(Self* self, size_t* count, EFI_HPC_LOCATION** list) {
  if (self == nullptr || count == nullptr || list == nullptr) return EFI_INVALID_PARAMETER;
  PoolArray locations = TRY(PoolArray<EFI_HPC_LOCATION>::Allocate(EntriesOf(self).Count));
  std::ranges::transform(EntriesOf(self), locations.begin(), &PCI_HOT_PLUG_ENTRY::Location);
  *count = locations.size();
  *list = locations.Release().data();
  return EFI_SUCCESS;
}

// The controllers need no work, so the caller's event is never signalled.
EFI_STATUS PciHpInitializeRootHpc(Self* self, const EFI_DEVICE_PATH_PROTOCOL* path, uint64_t, EFI_EVENT,
                                  EFI_HPC_STATE* state) {
  if (state == nullptr) return EFI_INVALID_PARAMETER;
  RETURN_IF_ERROR(PciHpFindEntry(self, path).Status());
  *state = kReady;
  return EFI_SUCCESS;
}

EFI_STATUS PciHpGetResourcePadding(Self* self, const EFI_DEVICE_PATH_PROTOCOL* path, uint64_t, EFI_HPC_STATE* state,
                                   void** padding, EFI_HPC_PADDING_ATTRIBUTES* attributes) {
  if (state == nullptr || padding == nullptr || attributes == nullptr) return EFI_INVALID_PARAMETER;
  *padding = TRY(DescribePadding(TRY(PciHpFindEntry(self, path))->Padding));
  *state = kReady;
  *attributes = EfiPaddingPciBus;
  return EFI_SUCCESS;
}

EFI_STATUS PublishPadding() {
  if (TRY(PciReadCommonSetup()).HotPlugPadding != 1) return EFI_SUCCESS;
  for (const PCI_HOST_BRIDGE_RECORD& host : gHostBridges) {
    for (PCI_ROOT_BRIDGE_RECORD* root : host.RootBridges) {
      if (!root->Hidden) RETURN_IF_ERROR(PciInitRootBridgeHotPlug(*root));
    }
  }
  for (PCI_HOST_BRIDGE_RECORD& host : gHostBridges) {
    if (host.HotPlug == nullptr || host.HotPlug->Entries.Count == 0) continue;
    host.HotPlug->Protocol = {PciHpGetRootHpcList, PciHpInitializeRootHpc, PciHpGetResourcePadding};
    RETURN_IF_ERROR(InstallProtocol(host.Handle, gEfiPciHotPlugInitProtocolGuid, &host.HotPlug->Protocol));
  }
  return EFI_SUCCESS;
}

}  // namespace

void PciOnVariableArchReady(EFI_EVENT event, void*) {
  if (IsProtocolInstalled(gEfiVariableArchProtocolGuid) && !IsError(PublishPadding())) gBS->CloseEvent(event);
}
