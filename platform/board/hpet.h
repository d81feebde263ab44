// The high-precision event timer's general registers and main counter. Nothing here uses its comparators.
#pragma once

#include "platform/board/board.h"

// Derives its counter from the board's virtual clock instead of advancing it: counter_ is the
// value at counterTime_, and while the enable bit is set a read adds the ticks since then. Writes
// first bring that pair up to date, then change the configuration or the counter.
class Hpet final : public Chip {
 public:
  static constexpr uint64_t kBase = 0xFED00000;

  explicit Hpet(Board& board) : clock_(board.Clock()) { board.Bus().Claim(AddressSpace::Memory, kBase, 0x400, *this); }

  uint8_t ReadByte(const Access& access) override {
    return RegisterValue(AlignDown(access.Offset, 8)) >> (8 * (access.Offset % 8));
  }

  void WriteByte(const Access& access, uint8_t value) override {
    // Freezes the count under the old enable bit. Otherwise starting the timer would add the ticks
    // of its stopped time, and stopping it would lose those it had run.
    counter_ = Counter();
    counterTime_ = clock_.Ticks(kHertz);
    if (access.Offset == kConfiguration) configuration_ = value & (kEnable | kLegacyRouting);
    if (AlignDown(access.Offset, 8) == kMainCounter) MutableBytesOf(counter_)[access.Offset % 8] = value;
  }

  // counterTime_ may stay stale: a stopped counter ignores it, and the write that starts the
  // counter sets it first.
  void Reset(ResetKind) override { configuration_ = counter_ = 0; }

 private:
  enum Register : uint64_t { kCapabilities = 0x00, kConfiguration = 0x10, kMainCounter = 0xF0 };
  static constexpr uint8_t kEnable = 0x01;
  static constexpr uint8_t kLegacyRouting = 0x02;
  static constexpr uint64_t kHertz = 14'318'180;
  // Rounds down to 69,841,278, which the capabilities register carries in its upper half.
  static constexpr uint64_t kPeriodFemtoseconds = 1'000'000'000'000'000 / kHertz;
  static constexpr uint32_t kIdentity = 0x1022A201;  // vendor, legacy routing, 64 bits, three timers, revision 1

  uint64_t Counter() const { return counter_ + (configuration_ & kEnable ? clock_.Ticks(kHertz) - counterTime_ : 0); }

  uint64_t RegisterValue(uint64_t offset) const {
    switch (offset) {
      case kCapabilities: return kPeriodFemtoseconds << 32 | kIdentity;
      case kConfiguration: return configuration_;
      case kMainCounter: return Counter();
      default: return 0;
    }
  }

  VirtualClock& clock_;
  uint8_t configuration_ = 0;
  uint64_t counter_ = 0;  // as it was at counterTime_
  uint64_t counterTime_ = 0;
};
