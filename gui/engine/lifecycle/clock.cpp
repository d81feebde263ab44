#include "gui/engine/lifecycle/clock.h"

#include "lib/hardware.h"
#include "lib/module.h"
#include "lib/protocols.h"
#include "lib/result.h"

namespace {

constexpr uint64_t kTicksPer100Microseconds = 358;
// Fewer ticks than this are less than a microsecond; they are left for the next reading to count.
constexpr uint64_t kSmallestStep = 4;
// A reading can lag the one before it slightly. Only a larger step back is the counter wrapping.
constexpr uint32_t kLargestGlitch = 0xFFFF;
constexpr uint64_t kTickPeriod = 200'000;  // 20 ms, in units of 100 ns

struct Clock {
  uint16_t Port;
  uint64_t Range;  // the count at which the timer wraps; 0 while there is no timer
  uint32_t LastReading;
  uint64_t Microseconds;
  uint64_t Deadline;
  uint64_t Period;
  EFI_EVENT WaitEvent;
  EFI_EVENT TickEvent;
};

constinit Clock gClock{};

void ReadPmTimer() {
  if (gClock.Range == 0) return;
  const auto reading = static_cast<uint32_t>(IoRead32(gClock.Port) % gClock.Range);
  if (reading < gClock.LastReading && gClock.LastReading - reading <= kLargestGlitch) return;
  const uint64_t ticks = (gClock.Range + reading - gClock.LastReading) % gClock.Range;
  if (ticks < kSmallestStep) return;
  gClock.LastReading = reading;
  gClock.Microseconds += ticks * 100 / kTicksPer100Microseconds;
}

void ClockTickNotify(EFI_EVENT, void*) { GetMicroseconds(); }

void ClockWaitNotify(EFI_EVENT event, void*) {
  const uint64_t now = GetMicroseconds();
  if (now < gClock.Deadline) return;
  gBS->SignalEvent(event);
  if (gClock.Period != 0) gClock.Deadline += ((now - gClock.Deadline) / gClock.Period + 1) * gClock.Period;
}

}  // namespace

uint64_t GetMicroseconds() {
  // The tick must not interrupt the update, or both would count the same ticks.
  const RaisedTpl undisturbed(TPL_HIGH_LEVEL);
  ReadPmTimer();
  return gClock.Microseconds;
}

uint64_t GetMilliseconds() { return GetMicroseconds() / 1000; }

void ClockArmWaitEvent(uint64_t microseconds) {
  gClock.Deadline = GetMicroseconds() + microseconds;
  gClock.Period = microseconds;
}

EFI_STATUS ClockStart(uint16_t port, uint8_t width) {
  gClock = {.Port = port, .Range = uint64_t{1} << (width < 32 ? width : 32)};
  RETURN_IF_ERROR(gBS->CreateEvent(EVT_NOTIFY_WAIT, TPL_CALLBACK, ClockWaitNotify, nullptr, &gClock.WaitEvent));
  RETURN_IF_ERROR(
      gBS->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, ClockTickNotify, nullptr, &gClock.TickEvent));
  return gBS->SetTimer(gClock.TickEvent, TimerPeriodic, kTickPeriod);
}

void ClockStop() {
  // Closing an event also cancels its timer.
  if (gClock.TickEvent != nullptr) gBS->CloseEvent(gClock.TickEvent);
  if (gClock.WaitEvent != nullptr) gBS->CloseEvent(gClock.WaitEvent);
  gClock.TickEvent = nullptr;
  gClock.WaitEvent = nullptr;
}

EFI_EVENT ClockWaitEvent() { return gClock.WaitEvent; }
