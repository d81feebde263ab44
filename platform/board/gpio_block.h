// A block of 24 GPIO pins with pull-ups: a direction, an input and an output register.
#pragma once

#include "platform/board/board.h"

class GpioBlock final : public Chip {
 public:
  explicit GpioBlock(Board& board) { board.Bus().Claim(AddressSpace::Memory, 0xFEC40000, 12, *this); }

  uint64_t Read(const Access& access) override {
    if (access.Offset == kInput) return Levels();
    return access.Offset == kDirection ? Direction : Output;
  }

  void Write(const Access& access, uint64_t value) override {
    if (access.Offset != kInput) (access.Offset == kDirection ? Direction : Output) = value & kPins;
  }

  void Reset(ResetKind) override { Direction = Output = 0; }

  bool Level(uint8_t pin) const { return (Levels() >> pin & 1) != 0; }

  uint32_t Direction = 0;  // a set bit makes an output
  uint32_t Output = 0;

 private:
  static constexpr uint64_t kDirection = 0;
  static constexpr uint64_t kInput = 4;
  static constexpr uint32_t kPins = 0xFFFFFF;

  uint32_t Levels() const { return (Output | ~Direction) & kPins; }
};
