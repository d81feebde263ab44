// The two ways in which a press of the power button reaches the processor: as an ACPI event, and as an SMI.
#pragma once

#include "platform/board/fch_registers.h"

class PowerButton final : public Chip {
 public:
  explicit PowerButton(Board& board) : smiControl_(board.Get<FchRegisters>().Bytes[kSmiControl]) {
    board.Bus().Claim(AddressSpace::Port, kEnablePort, sizeof enables_, *this);
  }

  uint8_t ReadByte(const Access& access) override { return enables_[access.Offset % sizeof enables_]; }
  void WriteByte(const Access& access, uint8_t value) override { enables_[access.Offset % sizeof enables_] = value; }

  void Reset(ResetKind) override {
    enables_[1] = kEventEnable;
    smiControl_ |= kSmiEnable;
  }

  bool IsHeeded() const { return (enables_[1] & kEventEnable) != 0 || (smiControl_ & kSmiEnable) != 0; }

 private:
  static constexpr uint16_t kEnablePort = 0x802;
  static constexpr uint8_t kEventEnable = 1 << 0;
  static constexpr size_t kSmiControl = 0x2AC;
  static constexpr uint8_t kSmiEnable = 1 << 6;

  uint8_t enables_[2] = {};
  uint8_t& smiControl_;
};
