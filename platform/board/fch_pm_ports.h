// The index and data port through which the chipset's power-management registers can be reached without MMIO.
#pragma once

#include "platform/board/fch_registers.h"

class FchPmPorts final : public Chip {
 public:
  explicit FchPmPorts(Board& board) : registers_(board.Get<FchRegisters>()) {
    board.Bus().Claim(AddressSpace::Port, 0xCD6, 2, *this);
  }

  uint8_t ReadByte(const Access& access) override { return Selected(access); }
  void WriteByte(const Access& access, uint8_t value) override { Selected(access) = value; }

 private:
  static constexpr size_t kPmRegisters = 0x300;

  uint8_t& Selected(const Access& access) {
    return access.Offset == 0 ? index_ : registers_.Bytes[kPmRegisters + index_];
  }

  FchRegisters& registers_;
  uint8_t index_ = 0;
};
