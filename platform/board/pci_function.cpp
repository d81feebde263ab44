/*
 * Models PCI functions that software can find, size and place. Each keeps its header beside a mask
 * of writable bits; configuration writes pass through the mask, and Decode then claims the bus
 * ranges again from what the header now says. A function behind a bridge takes its bus number from
 * the bridge's header, so Decode runs on from bridge to child. Accesses to the BAR ranges reach
 * the Memory array.
 */
#include "platform/board/pci_function.h"

#include "platform/board/pci_header.h"

namespace {

constexpr uint16_t kVendorId = 0x1234;
constexpr uint32_t kBridgeClass = 0x060400;
constexpr size_t kConfigurationSize = 4 * KiB;

constexpr size_t BarOffset(size_t bar) { return PCI_BAR_0 + bar * sizeof(uint32_t); }

}  // namespace

void FitPciDevices(Board& board) {
  using Kind = PciFunction::BarKind;
  using Description = PciFunction::Description;
  // Fitted first, because the function behind it takes its address.
  PciFunction& graphicsPort =
      board.Fit<PciFunction>(Description{.Device = 1, .DeviceId = 0xB001, .ClassCode = kBridgeClass});
  // The empty third BAR is the upper half of the 64-bit one before it.
  board.Fit<PciFunction>(
      Description{.DeviceId = 0xB002,
                  .ClassCode = 0x030000,
                  .Bars = {{Kind::Memory32, 16 * MiB}, {Kind::Prefetchable64, 2 * GiB}, {}, {Kind::Io, 128}}},
      &graphicsPort);
  board.Fit<PciFunction>(Description{.Device = 2, .DeviceId = 0xB001, .ClassCode = kBridgeClass});
  board.Fit<PciFunction>(Description{
      .Device = 17, .DeviceId = 0xB003, .ClassCode = 0x010601, .Bars = {{Kind::Io, 32}, {Kind::Memory32, 8 * KiB}}});
  // Has no bridge above it, so it answers on bus 0x80 without any bridge being numbered.
  board.Fit<PciFunction>(Description{.Bus = 0x80,
                                     .DeviceId = 0xB004,
                                     .ClassCode = 0x020000,
                                     .Bars = {{Kind::Memory32, 1 * MiB}, {Kind::Prefetchable64, 64 * KiB}}});
}

PciFunction::PciFunction(Board& board, const Description& description, PciFunction* bridge)
    : bus_(board.Bus()), description_(description), bridge_(bridge) {
  if (bridge != nullptr) bridge->child_ = this;
  writable_[PCI_COMMAND] = PCI_COMMAND_IO | PCI_COMMAND_MEMORY;
  if (IsBridge()) SetMem(&writable_[PCI_PRIMARY_BUS], PCI_BRIDGE_WINDOWS_END - PCI_PRIMARY_BUS, 0xFF);
  for (size_t i = 0; i < kBars; ++i) {
    const Bar& bar = description.Bars[i];
    // For a power-of-two size these are the address bits: 8 KiB gives 0xFFFFE000 in the low 32.
    // Software that writes all ones and reads back learns the size from them.
    const uint64_t addressBits = ~(bar.Size - 1);
    if (bar.Size != 0) CopyMem(&writable_[BarOffset(i)], &addressBits, bar.Kind == BarKind::Prefetchable64 ? 8 : 4);
  }
}

bool PciFunction::IsBridge() const { return description_.ClassCode == kBridgeClass; }

uint64_t PciFunction::BarAddress(size_t bar) const {
  const auto [kind, size] = description_.Bars[bar];
  const uint8_t* at = &header_[BarOffset(bar)];
  return AlignDown<uint64_t>(
      kind == BarKind::Prefetchable64 ? LoadUnaligned<uint64_t>(at) : LoadUnaligned<uint32_t>(at), size);
}

void PciFunction::Reset(ResetKind) {
  ZeroMem(header_, sizeof header_);
  StoreUnaligned(&header_[PCI_ID], uint32_t{description_.DeviceId} << 16 | kVendorId);
  StoreUnaligned(&header_[PCI_CLASS], description_.ClassCode << 8);
  header_[PCI_HEADER_TYPE] = IsBridge() ? PCI_HEADER_BRIDGE : 0;
  // The kind's value doubles as the type bits at the bottom of the BAR, which the mask keeps
  // read-only.
  for (size_t i = 0; i < kBars; ++i) header_[BarOffset(i)] = std::to_underlying(description_.Bars[i].Kind);
  // The command register is 0 here, so this gives up the BAR ranges and leaves at most the
  // configuration space claimed.
  Decode();
}

void PciFunction::Decode() {
  bus_.Unplug(*this);
  // Comes before the return below, so that the child is updated even when this function has no
  // bus.
  if (child_ != nullptr) child_->Decode();
  const uint8_t bus = bridge_ != nullptr ? bridge_->header_[PCI_SECONDARY_BUS] : description_.Bus;
  // A secondary bus of 0 means that the bridge has not been numbered since its reset, and the
  // function stays off the bus.
  if (bridge_ != nullptr && bus == 0) return;
  bus_.Claim(AddressSpace::PciConfig, PciAddress(bus, description_.Device, 0), kConfigurationSize, *this);

  for (size_t i = 0; i < kBars; ++i) {
    const auto [kind, size] = description_.Bars[i];
    const bool isIo = kind == BarKind::Io;
    if (size == 0 || (header_[PCI_COMMAND] & (isIo ? PCI_COMMAND_IO : PCI_COMMAND_MEMORY)) == 0) continue;
    bus_.Claim(isIo ? AddressSpace::Port : AddressSpace::Memory, BarAddress(i), size, *this);
  }
}

uint64_t PciFunction::Read(const Access& access) {
  LastAccess = access;
  ++AccessCount;
  uint64_t value = 0;
  // Goes from the highest byte down, so that the lowest offset lands in the lowest byte.
  // Configuration space past the header reads as 0, and BAR accesses wrap around Memory.
  for (size_t at = access.Offset + access.Width; at-- > access.Offset;) {
    const bool isConfiguration = access.Space == AddressSpace::PciConfig;
    value = value << 8 | (isConfiguration ? BytesOf(header_).Load<uint8_t>(at).ValueOr(0) : Memory[at % sizeof Memory]);
  }
  return value;
}

void PciFunction::WriteConfiguration(size_t offset, uint8_t value) {
  // With a mask of 0xE0 over a present 0x01, writing 0xFF gives 0xE1.
  if (offset < sizeof header_) header_[offset] = (header_[offset] & ~writable_[offset]) | (value & writable_[offset]);
}

void PciFunction::Write(const Access& access, uint64_t value) {
  LastAccess = access;
  ++AccessCount;
  for (size_t at = access.Offset; at < access.Offset + access.Width; ++at, value >>= 8) {
    if (access.Space == AddressSpace::PciConfig) {
      WriteConfiguration(at, static_cast<uint8_t>(value));
    } else {
      Memory[at % sizeof Memory] = static_cast<uint8_t>(value);
    }
  }
  // Waits for the whole access, so that a BAR is not claimed after each single byte of its new
  // address.
  if (access.Space == AddressSpace::PciConfig) Decode();
}
