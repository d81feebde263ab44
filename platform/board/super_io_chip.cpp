/*
 * Models the configuration space behind an index and a data port, and the GPIO pins it controls.
 * Writes to the data port land in registers_, after which PlaceWindows moves the claimed port
 * ranges to wherever the base registers now point. Accesses to those ranges are sorted out before
 * the index and data ports, so they work even while the configuration space is shut. The secondary
 * chip puts its shared registers in front of the same paths and hands the rest down.
 */
#include "platform/board/super_io_chip.h"

namespace {

constexpr uint8_t kEntryKey[] = {0x87, 0x01, 0x55, 0x55};

constexpr uint8_t kConfigureControl = 0x02;
constexpr uint8_t kReturnToWait = 0x02;
constexpr uint8_t kDeviceSelect = 0x07;
constexpr uint8_t kFirstDeviceRegister = 0x30;

constexpr uint8_t kGpioDevice = 7;
constexpr uint8_t kDirections = 0xC8;
constexpr uint8_t kSet9Data = 0xD0;
constexpr uint8_t kSet9Direction = 0xD2;
// Counted from zero, so the ninth set has index 8. The GPIO window has eight ports, which leaves
// this set to be reached through kSet9Data.
constexpr size_t kSet9 = 8;

// The host clears the first bit to ask for the hardware monitor, and the embedded controller answers in the second.
constexpr uint8_t kOwnership = 0x29;
constexpr uint8_t kControllerOwns = 0x01;
constexpr uint8_t kGranted = 0x02;

}  // namespace

SuperIoChip::SuperIoChip(Board& board, uint16_t port, bool needsKey)
    : bus_(board.Bus()), port_(port), needsKey_(needsKey) {
  bus_.Claim(AddressSpace::Port, port, 2, *this);
}

void SuperIoChip::Reset(ResetKind) {
  // A full count means open, so a chip without a key starts open.
  keyBytesSeen_ = needsKey_ ? 0 : sizeof kEntryKey;
  registers_ = {};
  latches_ = {};
  // With the registers cleared the bases read as zero, which releases the claimed ranges. The call
  // is virtual and so covers the secondary chip's shared ports as well.
  PlaceWindows();
}

uint8_t& SuperIoChip::Config(uint8_t device, uint8_t index) {
  return registers_[index < kFirstDeviceRegister ? 0 : device % registers_.size()][index];
}

uint8_t& SuperIoChip::Direction(size_t set) {
  return Config(kGpioDevice, set == kSet9 ? kSet9Direction : kDirections + set);
}

std::optional<bool> SuperIoChip::Drive(uint8_t pin) {
  // The high digit must be 1 to 9. Pin 0x66 is bit 6 of set index 5, with its direction in
  // register 0xCD.
  const size_t set = (pin >> 4) - 1;
  const int bit = pin & 7;
  if ((Direction(set) >> bit & 1) == 0) return std::nullopt;
  return (latches_[set] >> bit & 1) != 0;
}

void SuperIoChip::Place(Window& window) {
  // The high byte comes first. Writing 0x0A and then 0x20 to a cleared pair claims 0x0A00 for a
  // moment and then moves to 0x0A20.
  const uint16_t base =
      Config(window.Device, window.BaseRegister) << 8 | Config(window.Device, window.BaseRegister + 1);
  if (base == window.Base) return;
  if (window.Base != 0) bus_.Release(AddressSpace::Port, window.Base, *this);
  window.Base = base;
  if (base != 0) bus_.Claim(AddressSpace::Port, base, window.Size, *this);
}

bool SuperIoChip::SelectsSet9Data() { return index_ == kSet9Data && Config(0, kDeviceSelect) == kGpioDevice; }

uint8_t SuperIoChip::ReadByte(const Access& access) {
  if (gpioPorts_.Holds(access)) return Levels(access.Address - gpioPorts_.Base);
  if (keyBytesSeen_ < sizeof kEntryKey) return 0xFF;
  if (access.Address == port_) return index_;
  return SelectsSet9Data() ? Levels(kSet9) : Config(Config(0, kDeviceSelect), index_);
}

void SuperIoChip::WriteByte(const Access& access, uint8_t value) {
  if (gpioPorts_.Holds(access)) {
    latches_[access.Address - gpioPorts_.Base] = value;
  } else if (access.Address == port_) {
    WriteIndex(value);
  } else if (keyBytesSeen_ == sizeof kEntryKey) {
    WriteData(value);
  }
}

void SuperIoChip::WriteIndex(uint8_t value) {
  if (keyBytesSeen_ == sizeof kEntryKey) {
    index_ = value;
  } else {
    // A wrong byte starts the key over and does not itself count as a first byte: 87 87 01 55 55
    // leaves the chip shut.
    keyBytesSeen_ = value == kEntryKey[keyBytesSeen_] ? keyBytesSeen_ + 1 : 0;
  }
}

void SuperIoChip::WriteData(uint8_t value) {
  if (index_ == kConfigureControl) {
    // A chip without a key ignores this, since it would otherwise wait for one.
    if (needsKey_ && (value & kReturnToWait) != 0) keyBytesSeen_ = 0;
  } else if (SelectsSet9Data()) {
    latches_[kSet9] = value;
  } else {
    Config(Config(0, kDeviceSelect), index_) = value;
    PlaceWindows();
  }
}

void SecondarySuperIo::PlaceWindows() {
  SuperIoChip::PlaceWindows();
  Place(sharedPorts_);
}

void SecondarySuperIo::Reset(ResetKind kind) {
  SuperIoChip::Reset(kind);
  Shared = {};
  Shared[kOwnership] = kControllerOwns;
}

uint8_t SecondarySuperIo::ReadByte(const Access& access) {
  if (!sharedPorts_.Holds(access)) return SuperIoChip::ReadByte(access);
  return access.Address == sharedPorts_.Base ? sharedIndex_ : Shared[sharedIndex_];
}

void SecondarySuperIo::WriteByte(const Access& access, uint8_t value) {
  if (!sharedPorts_.Holds(access)) return SuperIoChip::WriteByte(access, value);
  if (access.Address == sharedPorts_.Base) {
    sharedIndex_ = value;
  } else if (sharedIndex_ == kOwnership) {
    const bool granted = GrantsAccess && (value & kControllerOwns) == 0;
    // The host cannot set the granted bit itself: writing 0x00 reads back as 0x02 if the
    // controller grants access, and writing 0x02 reads back as 0x00 if it does not.
    Shared[kOwnership] = (value & ~kGranted) | (granted ? kGranted : 0);
  } else {
    Shared[sharedIndex_] = value;
  }
}
