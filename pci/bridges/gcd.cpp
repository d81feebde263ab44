#include "pci/bridges/gcd.h"

#include <algorithm>

#include "lib/module.h"
#include "pci/bridges/board_table.h"

namespace {

constexpr uint64_t kCapabilities = EFI_MEMORY_UC | EFI_MEMORY_WT | EFI_MEMORY_WB | EFI_MEMORY_WP | EFI_MEMORY_RUNTIME;
constexpr uint64_t kCacheAttributes = EFI_MEMORY_UC | EFI_MEMORY_WC | EFI_MEMORY_WT | EFI_MEMORY_WB | EFI_MEMORY_WP;

bool IsIo(const BOARD_PCI_FIXED_RANGE& range) { return range.Attributes == BOARD_PCI_IO_RANGE; }

// Both add the range where it is still missing, and then own it, as whatever type the GCD has there, unless
// somebody else does.

EFI_STATUS ReserveIo(const EFI_DXE_SERVICES& gcd, BOARD_PCI_FIXED_RANGE& range) {
  EFI_PHYSICAL_ADDRESS base = range.Base;
  gcd.AddIoSpace(EFI_GCD_IO_TYPE{range.GcdType}, base, range.Length);
  EFI_GCD_IO_SPACE_DESCRIPTOR space{};
  RETURN_IF_ERROR(gcd.GetIoSpaceDescriptor(base, &space));
  if (space.ImageHandle != nullptr) return EFI_SUCCESS;
  range.GcdType = space.GcdIoType;
  return gcd.AllocateIoSpace(EfiGcdAllocateAddress, space.GcdIoType, 0, range.Length, &base, gImageHandle, nullptr);
}

EFI_STATUS ReserveMemory(const EFI_DXE_SERVICES& gcd, BOARD_PCI_FIXED_RANGE& range) {
  EFI_PHYSICAL_ADDRESS base = range.Base;
  gcd.AddMemorySpace(EFI_GCD_MEMORY_TYPE{range.GcdType}, base, range.Length, kCapabilities);
  EFI_GCD_MEMORY_SPACE_DESCRIPTOR space{};
  RETURN_IF_ERROR(gcd.GetMemorySpaceDescriptor(base, &space));
  if (space.ImageHandle != nullptr) return EFI_SUCCESS;
  range.GcdType = space.GcdMemoryType;
  return gcd.AllocateMemorySpace(EfiGcdAllocateAddress, space.GcdMemoryType, 0, range.Length, &base, gImageHandle,
                                 nullptr);
}

// One uncached span needs fewer MTRRs than the ranges one by one.
EFI_STATUS MakeUncached(const EFI_DXE_SERVICES& gcd, uint64_t base, uint64_t end) {
  while (base < end) {
    EFI_GCD_MEMORY_SPACE_DESCRIPTOR space{};
    RETURN_IF_ERROR(gcd.GetMemorySpaceDescriptor(base, &space));
    const uint64_t next = std::min(end, space.BaseAddress + space.Length);
    if ((space.Attributes & EFI_MEMORY_UC) == 0) {
      RETURN_IF_ERROR(gcd.SetMemorySpaceAttributes(base, next - base, space.Attributes | EFI_MEMORY_UC));
    }
    base = next;
  }
  return EFI_SUCCESS;
}

template <typename Descriptor>
Result<PoolArray<Descriptor>> FetchMap(EFI_STATUS (*getMap)(size_t*, Descriptor**)) {
  size_t count = 0;
  Descriptor* map = nullptr;
  RETURN_IF_ERROR(getMap(&count, &map));
  return PoolArray(map, count);
}

}  // namespace

Result<EFI_DXE_SERVICES*> DxeServices() {
  void* table = FindConfigurationTable(gEfiDxeServicesTableGuid);
  if (table == nullptr) return Fail(EFI_NOT_FOUND);
  return static_cast<EFI_DXE_SERVICES*>(table);
}

Result<PoolArray<EFI_GCD_MEMORY_SPACE_DESCRIPTOR>> MemorySpaceMap() {
  return FetchMap(TRY(DxeServices())->GetMemorySpaceMap);
}

EFI_STATUS PciReserveBoardFixedResources() {
  const EFI_DXE_SERVICES& gcd = *TRY(DxeServices());
  uint64_t lowest = UINT64_MAX;
  uint64_t highest = 0;
  bool allUncached = true;
  for (BOARD_PCI_FIXED_RANGE& range : PciBoardFixedRanges()) {
    RETURN_IF_ERROR(IsIo(range) ? ReserveIo(gcd, range) : ReserveMemory(gcd, range));
    if (IsIo(range)) continue;
    lowest = std::min(lowest, uint64_t{range.Base});
    highest = std::max(highest, range.Base + range.Length);
    allUncached &= (range.Attributes & EFI_MEMORY_UC) != 0;
  }
  if (allUncached) MakeUncached(gcd, AlignDown(lowest, EFI_PAGE_SIZE), highest);

  EFI_STATUS status = EFI_SUCCESS;
  for (const BOARD_PCI_FIXED_RANGE& range : PciBoardFixedRanges()) {
    if (IsIo(range)) continue;
    const uint64_t fallback = (range.Attributes & ~kCacheAttributes) | (allUncached ? EFI_MEMORY_UC : 0);
    status = gcd.SetMemorySpaceAttributes(range.Base, range.Length, range.Attributes);
    if (IsError(status)) status = gcd.SetMemorySpaceAttributes(range.Base, range.Length, fallback);
  }
  return status;
}

EFI_STATUS PciConvertNonExistentGcdSpace() {
  const EFI_DXE_SERVICES& gcd = *TRY(DxeServices());
  const PoolArray memory = TRY(MemorySpaceMap());
  for (const EFI_GCD_MEMORY_SPACE_DESCRIPTOR& space : memory) {
    if (space.GcdMemoryType != EfiGcdMemoryTypeNonExistent) continue;
    RETURN_IF_ERROR(gcd.AddMemorySpace(EfiGcdMemoryTypeMemoryMappedIo, space.BaseAddress, space.Length, kCapabilities));
  }
  const PoolArray ports = TRY(FetchMap(gcd.GetIoSpaceMap));
  for (const EFI_GCD_IO_SPACE_DESCRIPTOR& space : ports) {
    if (space.GcdIoType == EfiGcdIoTypeNonExistent)
      RETURN_IF_ERROR(gcd.AddIoSpace(EfiGcdIoTypeIo, space.BaseAddress, space.Length));
  }
  return EFI_SUCCESS;
}
