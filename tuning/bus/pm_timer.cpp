#include "tuning/bus/pm_timer.h"

#include "lib/hardware.h"

namespace {

constexpr uint16_t kDelayPort = 0xEB;
constexpr uint16_t kTimerOffset = 8;
constexpr uint64_t kTicksPerHundredMicroseconds = 358;
// A running timer ticks faster than it can be read, so this many equal readings mean that it has stopped.
constexpr uint32_t kStandstillReadings = 1000;

bool LooksAbsent(uint16_t port) {
  const uint32_t reading = IoRead32(port);
  return reading == 0 || reading == UINT32_MAX;
}

}  // namespace

void IoPause(uint8_t value) { IoWrite8(kDelayPort, value); }

void TuneIoDelay() {
  IoPause();
  IoPause();
}

EFI_STATUS TunePmTimerDelay(uint64_t microseconds, uint32_t pmBase) {
  const auto port = static_cast<uint16_t>(pmBase + kTimerOffset);
  if (LooksAbsent(port)) {
    IoPause();
    if (LooksAbsent(port)) {
      IoPause();
      return EFI_SUCCESS;
    }
  }

  const uint64_t ticks = microseconds * kTicksPerHundredMicroseconds / 100;
  uint32_t now = IoRead32(port);
  const uint64_t target = now + ticks;
  for (uint32_t equalReadings = 0; now < target;) {
    const uint32_t previous = now;
    now = IoRead32(port);
    equalReadings = now == previous ? equalReadings + 1 : 0;
    if (now < previous || equalReadings == kStandstillReadings) return EFI_TIMEOUT;
  }
  return now - target <= ticks + ticks / 100 ? EFI_SUCCESS : EFI_TIMEOUT;
}
