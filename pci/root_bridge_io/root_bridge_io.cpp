#include "pci/root_bridge_io/root_bridge_io.h"

#include "lib/hardware.h"
#include "lib/module.h"
#include "pci/allocation/descriptors.h"
#include "pci/root_bridge_io/access.h"
#include "pci/root_bridge_io/dma.h"

namespace {

using Self = EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL;

constexpr uint64_t kAttributesWithRange =
    EFI_PCI_ATTRIBUTE_MEMORY_WRITE_COMBINE | EFI_PCI_ATTRIBUTE_MEMORY_CACHED | EFI_PCI_ATTRIBUTE_MEMORY_DISABLE;

PCI_ROOT_BRIDGE_RECORD& RootOf(Self* self) { return *reinterpret_cast<PCI_ROOT_BRIDGE_RECORD*>(self); }

template <PciSpace Space, Direction Way>
EFI_STATUS Transfer(Self* self, EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width, uint64_t address, size_t count,
                    void* buffer) {
  return PciRbTransfer(RootOf(self), Space, Way, width, address, count, buffer);
}

constexpr Self::Transfer PciRbMemRead = Transfer<PciSpace::Memory, Direction::Read>;
constexpr Self::Transfer PciRbMemWrite = Transfer<PciSpace::Memory, Direction::Write>;
constexpr Self::Transfer PciRbIoRead = Transfer<PciSpace::Io, Direction::Read>;
constexpr Self::Transfer PciRbIoWrite = Transfer<PciSpace::Io, Direction::Write>;
constexpr Self::Transfer PciRbPciRead = Transfer<PciSpace::Configuration, Direction::Read>;
constexpr Self::Transfer PciRbPciWrite = Transfer<PciSpace::Configuration, Direction::Write>;

Result<EFI_EVENT> PciRbCreatePollTimer(uint64_t delay) {
  EFI_EVENT timer = nullptr;
  if (IsError(gBS->CreateEvent(EVT_TIMER, TPL_NOTIFY, nullptr, nullptr, &timer))) return Fail(EFI_NOT_AVAILABLE_YET);
  if (!IsError(gBS->SetTimer(timer, TimerRelative, delay))) return timer;
  gBS->CloseEvent(timer);
  return Fail(EFI_NOT_AVAILABLE_YET);
}

template <Self::Transfer Read>
EFI_STATUS Poll(Self* self, EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width, uint64_t address, uint64_t mask,
                uint64_t value, uint64_t delay, uint64_t* result) {
  if (result == nullptr || width > EfiPciWidthUint64) return EFI_INVALID_PARAMETER;
  const auto matches = [&]() -> Result<bool> {
    *result = 0;
    RETURN_IF_ERROR(Read(self, width, address, 1, result));
    return (*result & mask) == value;
  };
  if (TRY(matches())) return EFI_SUCCESS;
  if (delay == 0) return EFI_TIMEOUT;

  EFI_EVENT timer = TRY(PciRbCreatePollTimer(delay));
  const ScopeExit close([&] { gBS->CloseEvent(timer); });
  while (gBS->CheckEvent(timer) == EFI_NOT_READY) {
    if (TRY(matches())) return EFI_SUCCESS;
  }
  return EFI_TIMEOUT;
}

constexpr Self::Poll PciRbPollMem = Poll<PciRbMemRead>;
constexpr Self::Poll PciRbPollIo = Poll<PciRbIoRead>;

EFI_STATUS PciRbCopyMem(Self*, EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width, uint64_t destination, uint64_t source,
                        size_t count) {
  const size_t size = ElementSize(width);
  if (source == 0 || destination == 0 || width > EfiPciWidthUint64 || count > SIZE_MAX / size)
    return EFI_INVALID_PARAMETER;
  if (source >= ~(count * size) || destination >= ~(count * size)) return EFI_INVALID_PARAMETER;
  if (source == destination) return EFI_SUCCESS;

  // The direction that reads every element before an overlap overwrites it.
  for (size_t i = 0; i < count; ++i) {
    const uint64_t offset = (source < destination ? count - 1 - i : i) * size;
    MmioWrite(destination + offset, size, MmioRead(source + offset, size));
  }
  return EFI_SUCCESS;
}

EFI_STATUS PciRbFlush(Self*) { return EFI_SUCCESS; }

EFI_STATUS PciRbGetAttributes(Self* self, uint64_t* supported, uint64_t* current) {
  if (supported == nullptr && current == nullptr) return EFI_INVALID_PARAMETER;
  if (supported != nullptr) *supported = RootOf(self).SupportedAttributes;
  if (current != nullptr) *current = RootOf(self).CurrentAttributes;
  return EFI_SUCCESS;
}

EFI_STATUS PciRbSetAttributes(Self* self, uint64_t attributes, uint64_t* base, uint64_t* length) {
  if ((attributes & ~RootOf(self).SupportedAttributes) != 0) return EFI_UNSUPPORTED;
  if ((attributes & kAttributesWithRange) != 0 && (base == nullptr || length == nullptr)) return EFI_INVALID_PARAMETER;
  RootOf(self).CurrentAttributes = attributes;
  return EFI_SUCCESS;
}

// The list stays the root bridge's.
EFI_STATUS PciRbConfiguration(Self* self, void** resources) {
  PCI_ROOT_BRIDGE_RECORD& root = RootOf(self);
  if (resources == nullptr) return EFI_INVALID_PARAMETER;
  if (!root.Allocated) return EFI_NOT_AVAILABLE_YET;
  if (root.Configuration == nullptr) root.Configuration = TRY(PciBuildResourceDescriptors(root, DescriptorKind::All));
  *resources = root.Configuration;
  return EFI_SUCCESS;
}

}  // namespace

constinit const Self kPciRootBridgeIo = {
    .PollMem = PciRbPollMem,
    .PollIo = PciRbPollIo,
    .Mem = {PciRbMemRead, PciRbMemWrite},
    .Io = {PciRbIoRead, PciRbIoWrite},
    .Pci = {PciRbPciRead, PciRbPciWrite},
    .CopyMem = PciRbCopyMem,
    .Map = PciRbMap,
    .Unmap = PciRbUnmap,
    .AllocateBuffer = PciRbAllocateBuffer,
    .FreeBuffer = PciRbFreeBuffer,
    .Flush = PciRbFlush,
    .GetAttributes = PciRbGetAttributes,
    .SetAttributes = PciRbSetAttributes,
    .Configuration = PciRbConfiguration,
};
