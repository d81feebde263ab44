// The chipset's reset control register.
#pragma once

#include "platform/board/board.h"

class ResetControl final : public Chip {
 public:
  explicit ResetControl(Board& board) : owner_(board.Owner()) {
    board.Bus().Claim(AddressSpace::Port, kPort, 1, *this);
  }

  uint8_t ReadByte(const Access&) override { return 0; }

  void WriteByte(const Access&, uint8_t value) override {
    if ((value & kResetNow) != 0) owner_.OnReset((value & kFullReset) != 0 ? ResetKind::Cold : ResetKind::Warm);
  }

 private:
  static constexpr uint16_t kPort = 0xCF9;
  static constexpr uint8_t kResetNow = 0x04;
  static constexpr uint8_t kFullReset = 0x08;

  BoardOwner& owner_;
};
