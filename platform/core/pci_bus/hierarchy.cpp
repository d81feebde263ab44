#include "platform/core/pci_bus/hierarchy.h"

#include <algorithm>
#include <bit>

#include "lib/acpi_descriptors.h"
#include "lib/device_path.h"
#include "platform/board/pci_header.h"

namespace {

constexpr uint8_t kDevicesPerBus = 32;
constexpr uint8_t kBarsEnd = PCI_BAR_0 + 6 * sizeof(uint32_t);
constexpr uint8_t kLastBus = 255;

// By Space.
constexpr uint64_t kWindowUnits[] = {4 * KiB, 1 * MiB, 1 * MiB};
constexpr ACPI_QWORD_DESCRIPTOR kRequests[] = {
    {.ResType = ACPI_RESOURCE_IO, .AddrSpaceGranularity = 16},
    {.ResType = ACPI_RESOURCE_MEMORY, .AddrSpaceGranularity = 32},
    {.ResType = ACPI_RESOURCE_MEMORY, .SpecificFlag = ACPI_MEMORY_PREFETCHABLE, .AddrSpaceGranularity = 64},
};

}  // namespace

Hierarchy::Space Hierarchy::SpaceOf(const ACPI_QWORD_DESCRIPTOR& descriptor) {
  if (descriptor.ResType == ACPI_RESOURCE_IO) return kIo;
  return descriptor.AddrSpaceGranularity == 64 ? kMemory64 : kMemory32;
}

uint32_t Hierarchy::Read(EFI_PCI_ADDRESS function, uint8_t offset) {
  function.Register = offset;
  uint32_t value = UINT32_MAX;
  io_.Pci.Read(&io_, EfiPciWidthUint32, function.Word(), 1, &value);
  return value;
}

void Hierarchy::Write(EFI_PCI_ADDRESS function, uint8_t offset, uint32_t value,
                      EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width) {
  function.Register = offset;
  io_.Pci.Write(&io_, width, function.Word(), 1, &value);
}

Result<Hierarchy::Resource*> Hierarchy::Add(const Resource& resource) {
  if (count_ == std::size(resources_)) return Fail(EFI_OUT_OF_RESOURCES);
  return &(resources_[count_++] = resource);
}

EFI_STATUS Hierarchy::SizeBars(EFI_PCI_ADDRESS function, const Resource* windows) {
  const auto probe = [&](uint8_t offset) {
    Write(function, offset, UINT32_MAX);
    return Read(function, offset);
  };
  for (uint8_t offset = PCI_BAR_0; offset < kBarsEnd; offset += sizeof(uint32_t)) {
    function.Register = offset;
    uint64_t bits = probe(offset);
    Space space = (bits & PCI_BAR_IO) != 0 ? kIo : kMemory32;
    if (space == kMemory32 && (bits & PCI_BAR_64_BIT) != 0) {
      space = kMemory64;
      offset += sizeof(uint32_t);
      bits |= uint64_t{probe(offset)} << 32;
    }
    bits = AlignDown<uint64_t>(bits, space == kIo ? 4 : 16);
    if (bits == 0) continue;
    const uint64_t size = uint64_t{1} << std::countr_zero(bits);
    RETURN_IF_ERROR(Add({function, space, false, windows != nullptr ? &windows[space] : nullptr, size, size}).Status());
  }
  return EFI_SUCCESS;
}

uint64_t Hierarchy::Pad(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_PCI_ADDRESS bridge, Resource* windows) {
  EFI_HPC_STATE state = 0;
  void* list = nullptr;
  EFI_HPC_PADDING_ATTRIBUTES attributes{};
  if (hotPlug_ == nullptr || IsError(hotPlug_->InitializeRootHpc(hotPlug_, path, bridge.Word(), nullptr, &state)) ||
      IsError(hotPlug_->GetResourcePadding(hotPlug_, path, bridge.Word(), &state, &list, &attributes))) {
    return 0;
  }
  uint64_t buses = 0;
  for (const ACPI_QWORD_DESCRIPTOR& padding : DescriptorsIn(list).ValueOr({})) {
    (padding.ResType == ACPI_RESOURCE_BUS ? buses : windows[SpaceOf(padding)].Size) += padding.AddrLen;
  }
  FreePool(list);
  return buses;
}

// The most strictly aligned go first, which leaves the fewest gaps.
Hierarchy::Extent Hierarchy::LayOut(Space space, const Resource* parent) {
  Extent extent;
  for (uint64_t alignment = uint64_t{1} << 63; alignment != 0; alignment >>= 1) {
    for (Resource& resource : std::span(resources_, count_)) {
      if (resource.In != space || resource.Parent != parent || resource.Alignment != alignment || resource.Size == 0)
        continue;
      resource.Offset = AlignUp(extent.Size, alignment);
      extent = {resource.Offset + resource.Size, std::max(extent.Alignment, alignment)};
    }
  }
  return extent;
}

Result<uint8_t> Hierarchy::ScanBridge(const EFI_DEVICE_PATH_PROTOCOL* path, EFI_PCI_ADDRESS bridge, uint8_t secondary,
                                      const Resource* windows) {
  Resource* own = resources_ + count_;
  for (const Space space : {kIo, kMemory32, kMemory64}) {
    RETURN_IF_ERROR(Add({bridge, space, true, windows != nullptr ? &windows[space] : nullptr}).Status());
  }
  Write(bridge, PCI_PRIMARY_BUS, kLastBus << 16 | secondary << 8 | bridge.Bus);
  const uint8_t lastUsed = TRY(ScanBus(path, secondary, own));
  const uint8_t subordinate = lastUsed + std::min<uint64_t>(Pad(path, bridge, own), kLastBus - lastUsed);
  Write(bridge, PCI_SUBORDINATE_BUS, subordinate, EfiPciWidthUint8);

  for (Resource& window : std::span(own, kSpaces)) {
    const Extent inside = LayOut(window.In, &window);
    window.Size = AlignUp(window.Size + inside.Size, kWindowUnits[window.In]);
    window.Alignment = std::max(inside.Alignment, kWindowUnits[window.In]);
  }
  return subordinate;
}

Result<uint8_t> Hierarchy::ScanBus(const EFI_DEVICE_PATH_PROTOCOL* path, uint8_t bus, const Resource* windows) {
  uint8_t lastBus = bus;
  for (uint8_t device = 0; device < kDevicesPerBus; ++device) {
    const EFI_PCI_ADDRESS function{.Device = device, .Bus = bus};
    const auto vendor = static_cast<uint16_t>(Read(function, PCI_ID));
    if (vendor == 0 || vendor == UINT16_MAX) continue;

    if (static_cast<uint8_t>(Read(function, PCI_HEADER_TYPE)) != PCI_HEADER_BRIDGE) {
      RETURN_IF_ERROR(SizeBars(function, windows));
    } else if (lastBus < kLastBus) {
      const PoolPtr bridgePath = TRY(AppendDevicePathNodes(path, BytesOf(PCI_DEVICE_PATH{.Device = device})));
      lastBus = TRY(ScanBridge(bridgePath.Get(), function, lastBus + 1, windows));
    }
  }
  return lastBus;
}

Result<void*> Hierarchy::Requests() {
  PoolPtr list = TRY(NewDescriptorList(kSpaces));
  ACPI_QWORD_DESCRIPTOR* next = list.Get();
  for (const Space space : {kIo, kMemory32, kMemory64}) {
    const Extent extent = LayOut(space, nullptr);
    if (extent.Size == 0) continue;
    *next = kRequests[space];
    next->AddrLen = AlignUp(extent.Size, EFI_PAGE_SIZE);
    next->AddrRangeMax = std::max<uint64_t>(extent.Alignment, EFI_PAGE_SIZE) - 1;
    ++next;
  }
  StoreUnaligned(next, ACPI_END_DESCRIPTOR{});
  return list.Release();
}

// A base above the limit closes a window.
void Hierarchy::ProgramWindow(const Resource& window, uint64_t base) {
  const bool open = base != 0 && window.Size != 0;
  const uint64_t limit = open ? base + window.Size - 1 : 0;
  if (!open) base = UINT32_MAX;
  if (window.In == kIo) return Write(window.Register, PCI_IO_WINDOW, PciIoWindow(base, limit), EfiPciWidthUint16);

  Write(window.Register, window.In == kMemory32 ? PCI_MEMORY_WINDOW : PCI_PREFETCHABLE_WINDOW,
        PciMemoryWindow(base, limit));
  if (window.In == kMemory64) {
    Write(window.Register, PCI_PREFETCHABLE_BASE_HIGH, base >> 32);
    Write(window.Register, PCI_PREFETCHABLE_LIMIT_HIGH, limit >> 32);
  }
}

void Hierarchy::Program(std::span<const ACPI_QWORD_DESCRIPTOR> granted) {
  uint64_t bases[kSpaces] = {};
  for (const ACPI_QWORD_DESCRIPTOR& grant : granted) {
    if (grant.ResType != ACPI_RESOURCE_BUS) bases[SpaceOf(grant)] = grant.AddrRangeMin;
  }

  const std::span resources(resources_, count_);
  for (const Resource& resource : resources) {
    uint64_t address = bases[resource.In];
    for (const Resource* at = &resource; at != nullptr && address != 0; at = at->Parent) address += at->Offset;
    if (resource.IsWindow) {
      ProgramWindow(resource, address);
      continue;
    }
    Write(resource.Register, resource.Register.Register, static_cast<uint32_t>(address));
    if (resource.In == kMemory64)
      Write(resource.Register, resource.Register.Register + sizeof(uint32_t), address >> 32);
  }

  const auto isServed = [&](Space space) { return bases[space] != 0 || LayOut(space, nullptr).Size == 0; };
  const uint8_t command =
      (isServed(kIo) ? PCI_COMMAND_IO : 0) | (isServed(kMemory32) && isServed(kMemory64) ? PCI_COMMAND_MEMORY : 0);
  for (const Resource& resource : resources) Write(resource.Register, PCI_COMMAND, command, EfiPciWidthUint16);
}
