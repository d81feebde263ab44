// The ACPI power-management timer. Reading it takes time, so a loop that polls it comes to an end.
#pragma once

#include <optional>

#include "platform/board/board.h"

class PmTimer final : public Chip {
 public:
  static constexpr uint16_t kPort = 0x808;
  static constexpr uint64_t kHertz = 3'579'545;

  explicit PmTimer(Board& board) : clock_(board.Clock()) { board.Bus().Claim(AddressSpace::Port, kPort, 4, *this); }

  uint64_t Read(const Access& access) override {
    clock_.Advance(kReadNanoseconds);
    const uint64_t count = StoppedAt ? *StoppedAt : clock_.Ticks(kHertz) + Bias;
    return (count & ((uint64_t{1} << Bits) - 1)) >> (8 * access.Offset);
  }

  unsigned Bits = 32;                 // or 24
  uint32_t Bias = 0;                  // added to the count, to bring a wrap closer
  std::optional<uint32_t> StoppedAt;  // the count that a dead oscillator leaves behind

 private:
  static constexpr uint64_t kReadNanoseconds = 1000;

  VirtualClock& clock_;
};
