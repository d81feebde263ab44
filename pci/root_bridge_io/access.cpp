#include "pci/root_bridge_io/access.h"

#include <algorithm>

#include "lib/hardware.h"
#include "pci/allocation/descriptors.h"
#include "pci/bridges/bridges.h"
#include "record/pcd_tokens.h"

namespace {

constexpr uint64_t kLastPort = 0xFFFF;
constexpr uint64_t kConfigurationSize = 4 * KiB;
constexpr uint64_t kEcamSize = 256 * MiB;
constexpr uint8_t kLastDevice = 31;
constexpr uint8_t kLastFunction = 7;

// Legacy ranges, which a root bridge decodes by attribute instead of by window.
constexpr PCI_ROOT_BRIDGE_WINDOW kLegacyPorts{.Base = 0, .Length = 0x1000, .End = 0xFFF};
constexpr PCI_ROOT_BRIDGE_WINDOW kVgaMemory{.Base = 0xA0000, .Length = 0x20000, .End = 0xBFFFF};
constexpr uint64_t kLegacyPortAttributes = EFI_PCI_ATTRIBUTE_ISA_IO | EFI_PCI_ATTRIBUTE_ISA_IO_16 |
                                           EFI_PCI_ATTRIBUTE_VGA_PALETTE_IO | EFI_PCI_ATTRIBUTE_VGA_PALETTE_IO_16 |
                                           EFI_PCI_ATTRIBUTE_VGA_IO | EFI_PCI_ATTRIBUTE_VGA_IO_16 |
                                           EFI_PCI_ATTRIBUTE_IDE_PRIMARY_IO | EFI_PCI_ATTRIBUTE_IDE_SECONDARY_IO;

// One per segment, read from the platform on first use.
std::span<const uint64_t> gEcamBases;

bool IsFifo(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width) {
  return width >= EfiPciWidthFifoUint8 && width <= EfiPciWidthFifoUint64;
}
bool IsFill(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width) { return width >= EfiPciWidthFillUint8; }

bool Contains(const PCI_ROOT_BRIDGE_WINDOW& window, uint64_t address, uint64_t length) {
  return window.Length != 0 && address >= window.Base && address <= window.End &&
         (length == 0 || length - 1 <= window.End - address);
}

// Fills the record's FirstBus and LastBus, once.
EFI_STATUS PciGetRootBridgeBusRange(PCI_ROOT_BRIDGE_RECORD& root) {
  if (root.BusRangeCached) return EFI_SUCCESS;
  if (root.Hidden) return EFI_INVALID_PARAMETER;
  const ACPI_QWORD_DESCRIPTOR& own = *TRY(PciFindBusDescriptor(root));
  const uint64_t last = TRY(LastBusBefore(root, NextVisibleRootBridge(*root.Host, &root)));
  root.FirstBus = own.AddrRangeMin;
  root.LastBus = last >= own.AddrRangeMin && last <= kLastPciBus ? last : own.AddrRangeMax;
  root.BusRangeCached = true;
  return EFI_SUCCESS;
}

bool DecodesConfiguration(PCI_ROOT_BRIDGE_RECORD& root, EFI_PCI_ADDRESS address, uint64_t length) {
  return !IsError(PciGetRootBridgeBusRange(root)) && address.Bus >= root.FirstBus && address.Bus <= root.LastBus &&
         address.Device <= kLastDevice && address.Function <= kLastFunction && length <= kConfigurationSize &&
         address.Offset() <= kConfigurationSize - length;
}

bool PciRbCheckAccessRange(PCI_ROOT_BRIDGE_RECORD& root, PciSpace space, uint64_t length, uint64_t address) {
  if (root.Signature != PCI_ROOT_BRIDGE_SIGNATURE) return false;
  const auto in = [&](const PCI_ROOT_BRIDGE_WINDOW& window) { return Contains(window, address, length); };
  const auto has = [&](uint64_t attributes) { return (root.CurrentAttributes & attributes) != 0; };
  switch (space) {
    case PciSpace::Io: return (has(kLegacyPortAttributes) && in(kLegacyPorts)) || in(root.IoWindow);
    case PciSpace::Memory:
      return (has(EFI_PCI_ATTRIBUTE_VGA_MEMORY) && in(kVgaMemory)) || in(root.Memory32Window) ||
             in(root.Memory64Window);
    case PciSpace::Configuration: return DecodesConfiguration(root, EFI_PCI_ADDRESS::From(address), length);
  }
  return false;
}

// A run of accesses, with the strides that its width asks for.
struct Run {
  Direction Way;
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH Width;
  uint64_t Address;
  size_t Count;
  void* Buffer;

  // `size` is that of one access.
  template <typename Read, typename Write>
  void Perform(size_t size, Read read, Write write) const {
    for (size_t i = 0; i < Count * (ElementSize(Width) / size); ++i) {
      const uint64_t address = Address + (IsFifo(Width) ? 0 : i * size);
      uint8_t* element = static_cast<uint8_t*>(Buffer) + (IsFill(Width) ? 0 : i * size);
      uint64_t value = 0;
      if (Way == Direction::Read) {
        value = read(address, size);
        CopyMem(element, &value, size);
      } else {
        CopyMem(&value, element, size);
        write(address, size, value);
      }
    }
  }

  bool EndsBy(uint64_t limit) const {
    return Address <= limit && (IsFifo(Width) || Count * ElementSize(Width) <= limit - Address);
  }
};

uint64_t ReadPort(uint64_t port, size_t size) {
  if (size <= sizeof(uint32_t)) return IoRead(port, size);
  const uint64_t low = IoRead32(port);
  return uint64_t{IoRead32(port + sizeof(uint32_t))} << 32 | low;
}

Result<uint64_t> EcamBase(uint32_t segment) {
  if (gEcamBases.empty()) {
    if (const uint64_t* bases = PcdGet(PCD_ECAM_BASES)) gEcamBases = {bases, PcdGet(PCD_ECAM_SEGMENT_COUNT)};
  }
  if (segment >= gEcamBases.size()) {
    gEcamBases = {};
    return Fail(EFI_UNSUPPORTED);
  }
  return segment == 0 && gEcamBases[0] == 0 ? PCI_ECAM_BASE : gEcamBases[segment];
}

EFI_STATUS PciExpressConfigAccess(const PCI_ROOT_BRIDGE_RECORD& root, Run run) {
  const uint64_t base = TRY(EcamBase(root.Io.SegmentNumber));
  const auto address = EFI_PCI_ADDRESS::From(run.Address);
  run.Address = PciAddress(address.Bus, address.Device, address.Function, address.Offset());
  run.Perform(
      std::min(ElementSize(run.Width), sizeof(uint32_t)),
      [&](uint64_t offset, size_t size) { return offset < kEcamSize ? MmioRead(base + offset, size) : UINT64_MAX; },
      [&](uint64_t offset, size_t size, uint64_t value) {
        if (offset < kEcamSize) MmioWrite(base + offset, size, value);
      });
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS PciRbTransfer(PCI_ROOT_BRIDGE_RECORD& root, PciSpace space, Direction direction,
                         EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width, uint64_t address, size_t count, void* buffer) {
  const size_t size = ElementSize(width);
  if (buffer == nullptr || width >= EfiPciWidthMaximum || count > SIZE_MAX / size) return EFI_INVALID_PARAMETER;
  if (!PciRbCheckAccessRange(root, space, count * size, address)) return EFI_INVALID_PARAMETER;

  const Run run{direction, width, address, count, buffer};
  switch (space) {
    case PciSpace::Memory:
      if (!run.EndsBy(UINT64_MAX - 1)) return EFI_INVALID_PARAMETER;
      run.Perform(size, MmioRead, MmioWrite);
      return EFI_SUCCESS;
    case PciSpace::Io:
      if (!run.EndsBy(kLastPort) || (direction == Direction::Write && size > sizeof(uint32_t)))
        return EFI_INVALID_PARAMETER;
      run.Perform(size, ReadPort, IoWrite);
      return EFI_SUCCESS;
    case PciSpace::Configuration: return PciExpressConfigAccess(root, run);
  }
  return EFI_INVALID_PARAMETER;
}
