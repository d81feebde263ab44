// The DXE services table, over a GCD that starts out knowing the DRAM and the flash window.
#include "lib/hardware.h"
#include "lib/module.h"
#include "lib/pool.h"
#include "platform/board/flash_layout.h"
#include "platform/core/base/address_map.h"
#include "platform/core/base/memory_hole.h"
#include "platform/core/base/services.h"

namespace {

constexpr uint64_t kDramSize = 32 * GiB;
// These are capabilities, the caching modes that may be chosen later. Add leaves the attributes
// themselves at zero.
constexpr uint64_t kCacheable = EFI_MEMORY_UC | EFI_MEMORY_WC | EFI_MEMORY_WT | EFI_MEMORY_WB;

// 48 address bits for memory and 16 for ports, both wholly non-existent until something is added.
constinit AddressMap gMemory(uint64_t{1} << 48);
constinit AddressMap gPorts(uint64_t{1} << 16);

// The initialiser follows the descriptor's field order, and the exclusive end becomes a length.
void Describe(const AddressMap::Range& range, EFI_GCD_MEMORY_SPACE_DESCRIPTOR& descriptor) {
  descriptor = {range.Base,
                range.End - range.Base,
                range.Is.Capabilities,
                range.Is.Attributes,
                EFI_GCD_MEMORY_TYPE{range.Is.Type},
                range.Is.Image,
                range.Is.Device};
}

// Port descriptors have no fields for capabilities or attributes.
void Describe(const AddressMap::Range& range, EFI_GCD_IO_SPACE_DESCRIPTOR& descriptor) {
  descriptor = {range.Base, range.End - range.Base, EFI_GCD_IO_TYPE{range.Is.Type}, range.Is.Image, range.Is.Device};
}

// The map is a template argument so that each instance is a plain function that fits a table slot.
// The descriptor covers the whole range around the address, so its base may lie lower.
template <AddressMap& Map, typename Descriptor>
EFI_STATUS GetDescriptor(EFI_PHYSICAL_ADDRESS address, Descriptor* descriptor) {
  const AddressMap::Range* range = Map.Find(address);
  if (range == nullptr) return EFI_NOT_FOUND;
  Describe(*range, *descriptor);
  return EFI_SUCCESS;
}

template <AddressMap& Map, typename Descriptor>
EFI_STATUS GetMap(size_t* count, Descriptor** map) {
  // The caller gets a snapshot that later changes do not touch. If the allocation fails, count and
  // map stay unwritten.
  PoolArray descriptors = TRY(PoolArray<Descriptor>::Allocate(Map.Ranges().size()));
  for (size_t i = 0; i < descriptors.size(); ++i) Describe(Map.Ranges()[i], descriptors[i]);
  *count = descriptors.size();
  *map = descriptors.Release().data();
  return EFI_SUCCESS;
}

template <AddressMap& Map, typename Type>
EFI_STATUS Allocate(EFI_GCD_ALLOCATE_TYPE how, Type type, size_t alignment, uint64_t length, EFI_PHYSICAL_ADDRESS* base,
                    EFI_HANDLE image, EFI_HANDLE device) {
  // Base goes through by reference: it holds the wanted or highest address on entry and the chosen
  // one on success.
  return Map.Allocate(how, type, alignment, length, *base, image, device);
}

// The lambdas capture nothing, since both maps are globals, and so convert to the function
// pointers that the table needs.
constinit EFI_DXE_SERVICES gServices = {
    .Hdr = {.Signature = Signature("DXE_SERV"), .HeaderSize = sizeof(EFI_DXE_SERVICES)},
    .AddMemorySpace = [](EFI_GCD_MEMORY_TYPE type, EFI_PHYSICAL_ADDRESS base, uint64_t length,
                         uint64_t capabilities) { return gMemory.Add(base, length, type, capabilities); },
    .AllocateMemorySpace = Allocate<gMemory>,
    .FreeMemorySpace = [](EFI_PHYSICAL_ADDRESS base, uint64_t length) { return gMemory.Free(base, length); },
    .GetMemorySpaceDescriptor = GetDescriptor<gMemory>,
    .SetMemorySpaceAttributes = [](EFI_PHYSICAL_ADDRESS base, uint64_t length,
                                   uint64_t attributes) { return gMemory.SetAttributes(base, length, attributes); },
    .GetMemorySpaceMap = GetMap<gMemory>,
    .AddIoSpace = [](EFI_GCD_IO_TYPE type, EFI_PHYSICAL_ADDRESS base,
                     uint64_t length) { return gPorts.Add(base, length, type, 0); },
    .AllocateIoSpace = Allocate<gPorts>,
    .FreeIoSpace = [](EFI_PHYSICAL_ADDRESS base, uint64_t length) { return gPorts.Free(base, length); },
    .GetIoSpaceDescriptor = GetDescriptor<gPorts>,
    .GetIoSpaceMap = GetMap<gPorts>,
};

}  // namespace

EFI_STATUS InstallAddressSpaces() {
  // As memory initialisation would leave it: DRAM up to the hole, and the rest above 4 GB.
  const uint64_t hole = ConfiguredHoleBase();
  // The processor's own record of where low DRAM ends has to match the range added next.
  WriteMsr(MSR_TOP_MEM, hole);
  RETURN_IF_ERROR(gMemory.Add(0, hole, EfiGcdMemoryTypeSystemMemory, kCacheable));
  // The DRAM that the hole displaces reappears above 4 GiB. With the hole at 2 GiB, 30 GiB run
  // from 4 GiB to 34 GiB. Add takes only non-existent space, so a hole base above 4 GiB would fail
  // here.
  RETURN_IF_ERROR(gMemory.Add(4 * GiB, kDramSize - hole, EfiGcdMemoryTypeSystemMemory, kCacheable));
  RETURN_IF_ERROR(
      gMemory.Add(FLASH_WINDOW_BASE, FLASH_SIZE, EfiGcdMemoryTypeMemoryMappedIo, EFI_MEMORY_UC | EFI_MEMORY_RUNTIME));
  // Published last, so that whoever finds the table sees the DRAM and the flash already in the
  // map.
  return gBS->InstallConfigurationTable(&gEfiDxeServicesTableGuid, &gServices);
}
