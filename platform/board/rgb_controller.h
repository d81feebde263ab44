// The RGB lighting controller. It remembers the latest colours, so that a preview can be told from the final one.
#pragma once

#include "platform/board/board.h"
#include "platform/board/rgb_lighting.h"

class RgbController final : public Chip {
 public:
  explicit RgbController(Board& board) {
    board.Bus().Claim(AddressSpace::Port, RGB_COLOR_PORT, sizeof(uint32_t), *this);
    board.Bus().Claim(AddressSpace::Port, RGB_EFFECT_PORT, sizeof(uint8_t), *this);
  }

  uint64_t Read(const Access& access) override { return access.Address == RGB_EFFECT_PORT ? effect_ : Color(); }

  void Write(const Access& access, uint64_t value) override {
    if (access.Address == RGB_EFFECT_PORT) {
      effect_ = static_cast<uint8_t>(value);
      return;
    }
    if (count_ == kRemembered) CopyMem(colors_, colors_ + 1, --count_ * sizeof(uint32_t));
    colors_[count_++] = static_cast<uint32_t>(value);
  }

  void Reset(ResetKind kind) override {
    if (kind != ResetKind::PowerOn) return;
    count_ = 0;
    effect_ = RGB_EFFECT_STATIC;
  }

  uint32_t Color() const { return count_ != 0 ? colors_[count_ - 1] : 0; }
  uint8_t Effect() const { return effect_; }
  // Since power-on, oldest first.
  std::span<const uint32_t> ColorHistory() const { return {colors_, count_}; }

 private:
  static constexpr size_t kRemembered = 64;

  uint32_t colors_[kRemembered] = {};
  size_t count_ = 0;
  uint8_t effect_ = RGB_EFFECT_STATIC;
};
