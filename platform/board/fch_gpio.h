// The control registers of the chipset's GPIO pins. Nothing else drives the pins, so each shows its output or its pull.
#pragma once

#include <array>

#include "platform/board/board.h"

class FchGpio final : public Chip {
 public:
  explicit FchGpio(Board& board) { board.Bus().Claim(AddressSpace::Memory, 0xFED81500, sizeof controls_, *this); }

  uint64_t Read(const Access& access) override {
    const uint32_t control = controls_[access.Offset / 4];
    const bool high = (control & ((control & kOutputEnable) != 0 ? kOutputValue : kPullUp)) != 0;
    return (control | (high ? kLevel : 0)) >> 8 * (access.Offset % 4);
  }

  void Write(const Access& access, uint64_t value) override {
    if (access.Width == 4) controls_[access.Offset / 4] = value & ~kLevel;
  }

  void Reset(ResetKind) override { controls_ = {}; }

 private:
  static constexpr uint32_t kLevel = 1 << 16;
  static constexpr uint32_t kPullUp = 1 << 20;
  static constexpr uint32_t kOutputValue = 1 << 22;
  static constexpr uint32_t kOutputEnable = 1 << 23;

  std::array<uint32_t, 145> controls_{};
};
