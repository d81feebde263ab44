// TUNE_GUARD_INTERFACE: the watchdogs and the failed-start counter, and the check at start-up of what they saw.
#include "tuning/bus/pm_timer.h"
#include "tuning/driver.h"
#include "tuning/guard/boot_failure.h"
#include "tuning/guard/watchdogs.h"
#include "tuning/parts.h"

namespace {

constexpr uint32_t kOneStart = 0x02;
constexpr uint32_t kCounterRanOut = 0x20;

constexpr struct {
  TUNE_GUARD_KIND Kind;
  const Watchdog* Chip;
} kWatchdogs[] = {
    {TUNE_GUARD_SUPER_IO, &kSuperIoWatchdog},
    {TUNE_GUARD_WATCHDOG_GROUP, &kSmbusWatchdog},
    {TUNE_GUARD_WATCHDOG_GROUP, &kFchWatchdog},
    {TUNE_GUARD_RAIL_DEVICES, &kRailWatchdogs},
    {TUNE_GUARD_CLOCK_GENERATOR, &kClockGeneratorWatchdog},
};

// Those that can tell after a reset that they caused it.
constexpr TUNE_GUARD_KIND kKindsWithMemory[] = {TUNE_GUARD_WATCHDOG_GROUP, TUNE_GUARD_CLOCK_GENERATOR,
                                                TUNE_GUARD_RAIL_DEVICES, TUNE_GUARD_START_COUNTER};

bool Covers(const TUNE_GUARD_REQUEST& request, TUNE_GUARD_KIND kind) {
  return request.Kind == kind || request.Kind == TUNE_GUARD_ALL;
}

template <typename Visit>
void ForEachWatchdog(const TUNE_GUARD_REQUEST& request, Visit visit) {
  for (const auto& watchdog : kWatchdogs) {
    if (Covers(request, watchdog.Kind)) visit(*watchdog.Chip);
  }
}

void ChangeWord(uint32_t clear, uint32_t set) { WriteBootFailureWord((ReadBootFailureWord() & ~clear) | set); }

bool CounterIsFull() { return (ReadBootFailureWord() & kStartCounterMask) == kStartCounterMask; }

bool CountStart() {
  if (CounterIsFull()) return false;
  WriteBootFailureWord(ReadBootFailureWord() + kOneStart);
  return true;
}

EFI_STATUS Wait(const TUNE_PROTOCOL& tune, uint32_t time) {
  const bool inMicroseconds = (time & TUNE_GUARD_MICROSECONDS) != 0;
  return TunePmTimerDelay(inMicroseconds ? time & ~TUNE_GUARD_MICROSECONDS : uint64_t{time} * 1000, tune.PmBase);
}

EFI_STATUS TuneGuardStart(TUNE_PROTOCOL* tune, const TUNE_GUARD_REQUEST* request) {
  bool started = false;
  ForEachWatchdog(*request, [&](const Watchdog& chip) {
    started |= chip.Start(DriverOf(tune).Watchdogs, request->Value) == EFI_SUCCESS;
  });
  if (Covers(*request, TUNE_GUARD_START_COUNTER)) started |= CountStart();
  if (Covers(*request, TUNE_GUARD_WAIT)) started |= Wait(*tune, request->Value) == EFI_SUCCESS;
  return started ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS TuneGuardStop(TUNE_PROTOCOL* tune, const TUNE_GUARD_REQUEST* request) {
  ForEachWatchdog(*request, [&](const Watchdog& chip) { chip.Stop(DriverOf(tune).Watchdogs); });
  if (Covers(*request, TUNE_GUARD_START_COUNTER)) ChangeWord(kStartCounterMask | kClearRequested, 0);
  return EFI_SUCCESS;
}

// A reset on purpose: the next boot check is not to take it for a failure.
EFI_STATUS TuneGuardTrigger(TUNE_PROTOCOL* tune, const TUNE_GUARD_REQUEST* request) {
  ChangeWord(0, kClearRequested);
  ForEachWatchdog(*request, [&](const Watchdog& chip) { chip.Start(DriverOf(tune).Watchdogs, 0); });
  return EFI_SUCCESS;
}

// A failure that is on record counts against every kind that could have seen it.
EFI_STATUS TuneGuardCheck(TUNE_PROTOCOL* tune, const TUNE_GUARD_REQUEST* request) {
  bool remembers = false;
  bool answered = false;
  bool fired = false;
  ForEachWatchdog(*request, [&](const Watchdog& chip) {
    if (chip.Check == nullptr) return;
    const EFI_STATUS status = chip.Check(DriverOf(tune).Watchdogs);
    remembers = true;
    answered |= status == EFI_SUCCESS;
    fired |= status == EFI_TIMEOUT;
  });
  if (Covers(*request, TUNE_GUARD_START_COUNTER)) {
    if (CounterIsFull()) ChangeWord(kStartCounterMask, kCounterRanOut);
    remembers = answered = true;
  }
  if (fired || (remembers && LastStartFailed())) return EFI_TIMEOUT;
  return answered ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS TuneGuardClear(TUNE_PROTOCOL* tune, const TUNE_GUARD_REQUEST* request) {
  ForEachWatchdog(*request, [&](const Watchdog& chip) {
    if (chip.Check != nullptr) chip.Stop(DriverOf(tune).Watchdogs);
  });
  if (Covers(*request, TUNE_GUARD_START_COUNTER)) {
    ChangeWord(kStartCounterMask | kStartFailed | kNotePending | kNoteAcknowledged, 0);
  }
  return EFI_SUCCESS;
}

EFI_STATUS TuneGuardBootCheck(TUNE_PROTOCOL* tune) {
  if ((ReadBootFailureWord() & kClearRequested) != 0) {
    constexpr TUNE_GUARD_REQUEST kEverything{TUNE_GUARD_ALL, 0};
    TuneGuardClear(tune, &kEverything);
    ChangeWord(kClearRequested, 0);
  }
  for (const TUNE_GUARD_KIND kind : kKindsWithMemory) {
    const TUNE_GUARD_REQUEST request{kind, 0};
    if (TuneGuardCheck(tune, &request) != EFI_TIMEOUT) continue;
    ChangeWord(kStartCounterMask, kStartFailed);
    TuneGuardStop(tune, &request);
  }
  TuneGuardCommit(tune);
  return EFI_SUCCESS;
}

EFI_STATUS TuneGuardFailed(TUNE_PROTOCOL*) { return LastStartFailed() ? EFI_TIMEOUT : EFI_SUCCESS; }

EFI_STATUS TuneGuardNotePending(TUNE_PROTOCOL*) {
  return (ReadBootFailureWord() & kNotePending) != 0 ? EFI_TIMEOUT : EFI_SUCCESS;
}

EFI_STATUS TuneGuardAcknowledge(TUNE_PROTOCOL*) {
  ChangeWord(kNotePending, kNoteAcknowledged);
  return EFI_UNSUPPORTED;
}

}  // namespace

EFI_STATUS TuneGuardInit(TUNE_PROTOCOL* tune) {
  DriverOf(tune).Watchdogs = FindWatchdogs();
  TuneGuardBootCheck(tune);

  TUNE_GUARD_INTERFACE& slots = tune->Guard;
  slots.Start = TuneGuardStart;
  slots.Stop = TuneGuardStop;
  slots.Trigger = TuneGuardTrigger;
  slots.Check = TuneGuardCheck;
  slots.Clear = TuneGuardClear;
  slots.BootCheck = TuneGuardBootCheck;
  slots.Failed = TuneGuardFailed;
  slots.NotePending = TuneGuardNotePending;
  slots.Acknowledge = TuneGuardAcknowledge;
  slots.Commit = TuneGuardCommit;
  return TuneAnnouncePart(*tune, TUNE_STATUS_GUARD, gTuneGuardReadyGuid);
}
