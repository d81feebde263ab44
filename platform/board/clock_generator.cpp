/*
 * Models a paged register file behind one-byte indexes, where a few registers act when written.
 * New divider settings are first written as a target and reach both dividers together when a slew
 * is started. The watchdog runs on the board's virtual clock and is judged at the next reset, not
 * when its time is up.
 */
#include "platform/board/clock_generator.h"

namespace {

constexpr uint8_t kPageRegister = 0xFD;
constexpr uint16_t kId = 0x000;
constexpr uint16_t kSlewCommand = 0x2C1;
constexpr uint16_t kTargetInteger = 0x2C6;
constexpr uint16_t kTargetFraction = 0x2C8;
constexpr uint16_t kSlewStart = 0x2CC;
constexpr uint8_t kSlewEnable = 0x02;

constexpr uint16_t kWatchdogTimer = 0x2C5;  // one less than the time in steps of 300 ms
constexpr uint8_t kWatchdogRuns = 0x80;
constexpr uint8_t kWatchdogTime = 0x3F;
constexpr uint16_t kWatchdogFired = 0x2FB;  // writing a bit clears it

// Each has its integer at offset 0 and its fraction at offset 4.
constexpr uint16_t kDividers[] = {0x1E0, 0x1F0};
constexpr uint8_t kDividerFor100Megahertz = 100;

}  // namespace

uint8_t ClockGenerator::ReadRegister(uint8_t index) {
  if (index == kPageRegister) return page_;
  // Page 2 and index 0xC6 make 0x2C6; pages past the fourth wrap round to the first four.
  const size_t number = (page_ << 8 | index) % Registers.size();
  if (number == kId && IdReadsBeforeReady > 0) {
    --IdReadsBeforeReady;
    return 0;
  }
  return Registers[number];
}

void ClockGenerator::WriteRegister(uint8_t index, uint8_t value) {
  const size_t number = (page_ << 8 | index) % Registers.size();
  if (index == kPageRegister) {
    page_ = value;
  } else if (number == kSlewStart) {
    if ((value & 1) != 0 && (Registers[kSlewCommand] & kSlewEnable) != 0) Slew();
  } else if (number == kWatchdogFired) {
    Registers[number] &= ~value;
  } else if (number == kWatchdogTimer) {
    Registers[number] = value;
    Watchdog.Stop();
    // 0x89 has the run bit and holds 9, so the time is 10 steps, or 3000 ms.
    if ((value & kWatchdogRuns) != 0) Watchdog.Start(uint64_t{300} * ((value & kWatchdogTime) + 1));
  } else if (number > kId + 1) {
    Registers[number] = value;
  }
}

void ClockGenerator::Slew() {
  for (const uint16_t divider : kDividers) {
    Registers[divider] = Registers[kTargetInteger];
    // The integer has nine bits, the ninth in bit 0 of the next byte.
    Registers[divider + 1] = Registers[kTargetInteger + 1] & 1;
    CopyMem(&Registers[divider + 4], &Registers[kTargetFraction], sizeof(uint32_t));
  }
}

void ClockGenerator::Reset(ResetKind kind) {
  if (kind != ResetKind::Warm) {
    page_ = 0;
    Registers = {0x33, 0x10};
    for (const uint16_t divider : kDividers) Registers[divider] = kDividerFor100Megahertz;
  }
  // Asked on every kind of reset, because the question also stops the countdown. Set after the
  // clearing above, the flag is still there after a cold reset.
  if (Watchdog.CausedReset(kind)) Registers[kWatchdogFired] = 1;
}

uint32_t ClockGenerator::Dword(uint16_t index) const {
  uint32_t value = 0;
  CopyMem(&value, &Registers[index], sizeof value);
  return value;
}
