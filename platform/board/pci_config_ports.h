// The legacy way into PCI configuration space: an address port and a data port.
#pragma once

#include "lib/hardware.h"
#include "platform/board/board.h"

// Holds the configuration address written to the first four ports and, while its top bit is set,
// forwards accesses to the last four to PCI configuration space at that address. With the bit
// clear, data reads give all ones and data writes are dropped.
class PciConfigPorts final : public Chip {
 public:
  explicit PciConfigPorts(Board& board) : bus_(board.Bus()) { bus_.Claim(AddressSpace::Port, 0xCF8, 8, *this); }

  uint64_t Read(const Access& access) override {
    if (access.Offset < kData) return address_;
    return IsEnabled() ? bus_.Read(AddressSpace::PciConfig, Target(access), access.Width) : UINT64_MAX;
  }

  void Write(const Access& access, uint64_t value) override {
    if (access.Offset == 0 && access.Width == sizeof address_) address_ = static_cast<uint32_t>(value);
    if (access.Offset >= kData && IsEnabled()) bus_.Write(AddressSpace::PciConfig, Target(access), access.Width, value);
  }

  void Reset(ResetKind) override { address_ = 0; }

 private:
  static constexpr uint64_t kData = 4;

  bool IsEnabled() const { return (address_ >> 31) != 0; }
  uint64_t Target(const Access& access) const {
    // 0x8000FA10 names bus 0, device 31, function 2, register 0x10; an access at port 0xCFE adds 2
    // and reaches 0x12.
    return PciAddress(address_ >> 16 & 0xFF, address_ >> 11 & 0x1F, address_ >> 8 & 0x07, address_ & 0xFC) +
           (access.Offset - kData);
  }

  Bus& bus_;
  uint32_t address_ = 0;
};
