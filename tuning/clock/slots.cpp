// TUNE_CLOCK_INTERFACE.
#include <algorithm>

#include "lib/hardware.h"
#include "tuning/bus/smbus.h"
#include "tuning/clock/chips.h"
#include "tuning/driver.h"
#include "tuning/state_hobs.h"

namespace {

constexpr const TUNE_CLOCK_DRIVER* kChips[] = {&TuneFchClockDriver, &TuneClockGenDriver};

Result<uint32_t> ReadChips(TuneDriver& driver, const ClockSelection& item) {
  for (const TUNE_CLOCK_DRIVER* chip : kChips) {
    if (const Result<uint32_t> value = chip->Get(driver, item)) return value;
  }
  return Fail(EFI_UNSUPPORTED);
}

// Every chip is asked; one that serves the item is enough.
template <typename Operation>
EFI_STATUS TuneClockRunOp(Operation operation) {
  bool served = false;
  for (const TUNE_CLOCK_DRIVER* chip : kChips) served |= operation(*chip) == EFI_SUCCESS;
  return served ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

// How fast the clock that an item is derived from runs, against its default.
struct LinkRatio {
  uint64_t Running;
  uint64_t Reference;
};

Result<LinkRatio> ReadLink(TuneDriver& driver, const ClockSelection& item) {
  if (item.Binding->LinkedItem >= TUNE_CLOCK_NONE) return LinkRatio{1, 1};
  const ClockSelection& linked = *TRY(TuneClockSelectItem(driver, item.Binding->LinkedItem));
  const LinkRatio ratio{TRY(ReadChips(driver, linked)), linked.Variant->Default};
  if (ratio.Running == 0 || ratio.Reference == 0) return Fail(EFI_UNSUPPORTED);
  return ratio;
}

EFI_STATUS TuneClockGetCurrent(TUNE_PROTOCOL* tune, TUNE_CLOCK_REQUEST* request) {
  *request = TRY(TuneClockReadCurrent(DriverOf(tune), request->Item));
  return EFI_SUCCESS;
}

EFI_STATUS TuneClockGetStored(TUNE_PROTOCOL* tune, TUNE_CLOCK_REQUEST* request) {
  *request = TRY(TuneClockReadStored(DriverOf(tune), request->Item));
  return EFI_SUCCESS;
}

// A request for TUNE_CLOCK_AUTO means the stored setting, one for TUNE_CLOCK_MANUAL the item's default.
Result<uint32_t> TuneClockPrepareRequest(TuneDriver& driver, const ClockSelection& item, uint32_t value) {
  if (value == TUNE_CLOCK_AUTO) return TRY(TuneClockReadStored(driver, item.Id)).Value;
  if (value == TUNE_CLOCK_MANUAL) return item.Variant->Default;
  return value;
}

EFI_STATUS TuneClockSet(TUNE_PROTOCOL* tune, TUNE_CLOCK_REQUEST* request) {
  constexpr uint32_t kLowestScaledValue = 3;
  TuneDriver& driver = DriverOf(tune);
  const ClockSelection& item = *TRY(TuneClockSelectItem(driver, request->Item));
  uint32_t value = request->Value;
  if (value >= kLowestScaledValue) {
    const LinkRatio link = ReadLink(driver, item).ValueOr({1, 1});
    value = static_cast<uint32_t>(value * link.Reference / link.Running);
  }
  value = TRY(TuneClockPrepareRequest(driver, item, value));
  return TuneClockRunOp([&](const TUNE_CLOCK_DRIVER& chip) { return chip.Set(driver, item, value); });
}

// Operations 2 and 3 only ask whether a chip serves the item, and no chip knows operation 4.
EFI_STATUS TuneClockOp3(TUNE_PROTOCOL* tune, TUNE_CLOCK_REQUEST* request) {
  const ClockSelection& item = *TRY(TuneClockSelectItem(DriverOf(tune), request->Item));
  return TuneClockRunOp([&](const TUNE_CLOCK_DRIVER& chip) { return chip.Check(item); });
}

EFI_STATUS TuneClockOp2(TUNE_PROTOCOL* tune, TUNE_CLOCK_REQUEST* request) { return TuneClockOp3(tune, request); }

EFI_STATUS TuneClockOp4(TUNE_PROTOCOL* tune, TUNE_CLOCK_REQUEST* request) {
  TRY(TuneClockSelectItem(DriverOf(tune), request->Item));
  return EFI_UNSUPPORTED;
}

// A write that needs a reset may stop the processor, so a watchdog is started first and left to fire.
EFI_STATUS TuneClockFlushQueue(TUNE_PROTOCOL* tune, const TUNE_CLOCK_FLUSH_REQUEST* request) {
  constexpr TUNE_GUARD_REQUEST kResetSoon{TUNE_GUARD_SUPER_IO, 200};
  bool resetArmed = false;
  for (QueuedClockWrite& write : DriverOf(tune).Clocks.Queue) {
    if (!std::exchange(write.Pending, false)) continue;
    if (write.NeedsReset && request->SuppressReset == 0)
      resetArmed |= tune->Guard.Start(tune, &kResetSoon) == EFI_SUCCESS;
    TuneSmbusWriteBlock(write.Address, std::span(write.Data).first(std::min<size_t>(write.Count, write.Data.size())));
  }
  if (resetArmed) Halt();
  return EFI_SUCCESS;
}

uint32_t BoundOf(const TUNE_CLOCK_REQUEST& request) {
  return static_cast<uint32_t>(uint64_t{request.Value} * request.Scale / 10000);
}

EFI_STATUS TuneClockSetUpperBound(TUNE_PROTOCOL* tune, TUNE_CLOCK_REQUEST* request) {
  ClockSelection& item = *TRY(TuneClockSelectItem(DriverOf(tune), request->Item));
  item.Range[item.Segments().size() - 1].End = BoundOf(*request);
  return EFI_UNSUPPORTED;
}

EFI_STATUS TuneClockSetLowerBound(TUNE_PROTOCOL* tune, TUNE_CLOCK_REQUEST* request) {
  TRY(TuneClockSelectItem(DriverOf(tune), request->Item))->Range.front().Start = BoundOf(*request);
  return EFI_UNSUPPORTED;
}

void StartBaseClock(TuneDriver& driver) {
  ClockState& clocks = driver.Clocks;
  TUNE_CLOCK_WORDS& words = clocks.Words;
  if (const Result<ClockSelection*> base = TuneClockSelectItem(driver, TUNE_CLOCK_BASE)) {
    const TUNE_CLOCK_VARIANT& variant = *(*base)->Variant;
    clocks.BclkDefault = variant.Default;
    clocks.BclkAuto = driver.Oc.BaseClock != 0 ? driver.Oc.BaseClock : variant.Default;
    clocks.BclkSetting = variant.Leading == LeadingEntries::kNone ? variant.Default : TUNE_CLOCK_AUTO;
  }
  words.RatioA = words.RatioDiv = words.RatioC = words.RatioB = words.MultiplierScale = 100;
  words.Multiplier = 1;
  if (const Result<ClockSelection*> readout = TuneClockSelectItem(driver, TUNE_CLOCK_READOUT)) {
    words.ReadoutDefault = (*readout)->Variant->Default;
    words.ReadoutScale = (*readout)->Variant->Scale;
  }

  if (const Result<TUNE_CLOCK_REQUEST> stored = TuneClockReadStored(driver, TUNE_CLOCK_BASE)) {
    clocks.BclkSetting = stored->Value;
  }
  // Read for the sake of its dependencies, which have a say in the base clock.
  static_cast<void>(TuneClockReadStored(driver, TUNE_CLOCK_READOUT));
  TuneClockEffective(clocks);
}

void TuneClockStartDrivers(TuneDriver& driver) {
  bool started = false;
  for (const TUNE_CLOCK_DRIVER* chip : kChips) started |= chip->Init(driver);
  if (started) driver.Oc.ClockDriverStarted = true;
  StartBaseClock(driver);
  TuneExportHobState(driver, TUNE_INTERFACE_CLOCK);
}

}  // namespace

Result<TUNE_CLOCK_REQUEST> TuneClockReadCurrent(TuneDriver& driver, TUNE_CLOCK_ID id) {
  const ClockSelection& item = *TRY(TuneClockSelectItem(driver, id));
  const uint32_t value = TRY(ReadChips(driver, item));
  const LinkRatio link = TRY(ReadLink(driver, item));
  return TUNE_CLOCK_REQUEST{id, static_cast<uint32_t>(value * link.Running / link.Reference), item.Variant->Scale,
                            item.Variant->Default};
}

EFI_STATUS TuneClockInit(TUNE_PROTOCOL* tune) {
  TuneClockStartDrivers(DriverOf(tune));

  TUNE_CLOCK_INTERFACE& slots = tune->Clock;
  slots.GetCurrent = TuneClockGetCurrent;
  slots.GetStored = TuneClockGetStored;
  slots.Set = TuneClockSet;
  slots.Op3 = TuneClockOp3;
  slots.Op2 = TuneClockOp2;
  slots.Op4 = TuneClockOp4;
  slots.FlushQueue = TuneClockFlushQueue;
  slots.SetUpperBound = TuneClockSetUpperBound;
  slots.SetLowerBound = TuneClockSetLowerBound;
  return TuneAnnouncePart(*tune, TUNE_STATUS_CLOCK, gTuneClockReadyGuid);
}
