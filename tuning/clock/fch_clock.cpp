// The FCH's internal clock generator: whole megahertz from 100 to 120, which take effect at the next reset.
#include <algorithm>

#include "tuning/bus/cpu_id.h"
#include "tuning/bus/fch.h"
#include "tuning/bus/super_io.h"
#include "tuning/clock/chips.h"
#include "tuning/driver.h"

namespace {

constexpr uint64_t kSpreadControl = 0xFED80E08;
constexpr uint64_t kPllConfig3 = 0xFED80E10;
constexpr uint64_t kPllConfig4 = 0xFED80E14;
constexpr uint64_t kPllConfig5 = 0xFED80E18;
constexpr uint64_t kPllConfig6 = 0xFED80E1C;
constexpr uint64_t kClockConfig = 0xFED80E34;
constexpr uint64_t kClockControl = 0xFED80E40;

constexpr int kCodeShift = 4;
constexpr uint32_t kCodeMask = 0x1FF << kCodeShift;
constexpr uint32_t kUpdateRequest = 1 << 30;
constexpr uint32_t kFractionalEnable = 1 << 25;
constexpr uint32_t kSpreadEnable = 1 << 0;

constexpr uint32_t kLowestMegahertz = 100;
constexpr uint16_t kCodes[] = {0x00, 0x01, 0x02, 0x03, 0x0C, 0x0D, 0x0E, 0x0F, 0x08, 0x09, 0x0A,
                               0x0B, 0x14, 0x15, 0x16, 0x17, 0x10, 0x11, 0x12, 0x13, 0x1C};

// Set while a change waits for the power cycle that completes it.
constexpr uint8_t kCmosChangePending = 0x93;
constexpr uint8_t kPending = 0x55;

constexpr uint16_t kResetPort = 0xCF9;
constexpr uint8_t kWarmReset = 0x06;
constexpr uint8_t kColdReset = 0x0E;

// Family 17h's models 70h need a power cycle for a new clock and its models 60h a warm reset, as every later family
// does; its other models take the clock at the next reset.
constexpr uint8_t kPowerCycleModels = 0x70;
constexpr uint8_t kWarmResetModels = 0x60;
constexpr uint8_t kModelRange = 0xF0;

bool IsFamily17(uint8_t models) { return TuneCpuFamily() == kCpuFamily17 && (TuneCpuModel() & kModelRange) == models; }

void EnableClockRegisters() {
  constexpr IndexedRegisters kPmRegisters(0xCD6);
  constexpr uint8_t kIsaControl = 0x04;
  constexpr uint8_t kMmioEnable = 0x02;
  kPmRegisters.SetBits(kIsaControl, kMmioEnable);
}

bool TuneFchClockInit(TuneDriver&) {
  if (!IsKnownFamily(TuneCpuFamily())) return false;
  EnableClockRegisters();
  return FchMakesBaseClock();
}

EFI_STATUS TuneFchClockCheck(const ClockSelection& item) {
  EnableClockRegisters();
  return FchMakesBaseClock() && item.Binding->Source == ClockSource::kFch ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

// Operations 2 and 3 only ask whether the FCH serves the item.
EFI_STATUS TuneFchClockCheckOp(const ClockSelection& item) { return TuneFchClockCheck(item); }

uint32_t CurrentCode() { return (MmioRead32(kPllConfig3) & kCodeMask) >> kCodeShift; }

uint32_t ReadMegahertz() {
  const auto* known = std::ranges::find(kCodes, CurrentCode());
  if (known != std::end(kCodes)) return kLowestMegahertz + static_cast<uint32_t>(known - kCodes);
  MmioModify32(kPllConfig3, kCodeMask, 0);
  return kLowestMegahertz;
}

Result<uint32_t> TuneFchClockGet(TuneDriver&, const ClockSelection& item) {
  RETURN_IF_ERROR(TuneFchClockCheck(item));
  const uint32_t scale = item.Variant->Scale;
  if (item.Id > TUNE_CLOCK_RATIO_B) return item.Variant->Default / scale * scale;
  return item.Binding->FchProgrammable && IsKnownFamily(TuneCpuFamily()) ? ReadMegahertz() * scale : 0;
}

void ColdReset() {
  CmosWrite(CmosPorts::Extended, kCmosChangePending, 0);
  IoWrite8(kResetPort, kColdReset);
}

// A watchdog that ran on through the reset would take it for a failed start.
void TuneClockStopGuards(TuneDriver& driver) {
  for (const TUNE_GUARD_KIND kind :
       {TUNE_GUARD_RAIL_DEVICES, TUNE_GUARD_CLOCK_GENERATOR, TUNE_GUARD_SUPER_IO, TUNE_GUARD_WATCHDOG_GROUP}) {
    const TUNE_GUARD_REQUEST request{kind, 0};
    driver.Guard.Stop(&driver, &request);
  }
}

// These processors may hang at the switch-over, so the FCH watchdog stands by to reset them.
void ArmSwitchOverWatchdog() {
  constexpr uint8_t kRunAndTrigger = 0x83;
  CmosWrite(CmosPorts::Extended, kCmosChangePending, kPending);
  MmioWrite32(kFchWatchdogCount, 2);
  MmioWrite8(kFchWatchdogControl, kRunAndTrigger);
  MmioWrite8(kFchWatchdogControl, kRunAndTrigger);
}

// No fraction, no spread, and the loop filter for a fixed frequency.
void TunePllLoop() {
  constexpr uint32_t kFraction = 0xFF800000;                              // in kClockConfig
  constexpr uint32_t kSpreadAmount = 0x00FFFF00;                          // in kPllConfig4
  constexpr uint32_t kSpreadStep = 0xFFFF0000;                            // in kPllConfig5
  constexpr uint32_t kLoopFilter = 0x00016000 | 0x00180000 | 0x00001C00;  // in kPllConfig6
  constexpr uint32_t kFixedLoopFilter = 0x00008000 | 0x00060000 | 0x0C000000 | 0x00000200;
  MmioModify32(kClockConfig, kFraction, 0);
  MmioModify32(kPllConfig4, kSpreadAmount, 0);
  MmioModify32(kPllConfig5, kSpreadStep, 0);
  MmioModify32(kPllConfig6, kLoopFilter, kFixedLoopFilter);
}

// A frequency that the table has no code for is refused: taking the lowest one instead would reset the board into a
// clock that nobody asked for.
EFI_STATUS TuneFchClockProgram(TuneDriver& driver, uint32_t megahertz) {
  constexpr uint32_t kFrequencyOverride = 1 << 29;
  constexpr uint32_t kReferenceDivider = 0x03;
  if (megahertz < kLowestMegahertz || megahertz - kLowestMegahertz >= std::size(kCodes)) return EFI_UNSUPPORTED;
  const uint32_t code = kCodes[megahertz - kLowestMegahertz];
  if (CurrentCode() == code) return EFI_SUCCESS;

  MmioModify32(kPllConfig3, 0, kFrequencyOverride);
  MmioModify32(kSpreadControl, kSpreadEnable, 0);
  MmioModify32(kClockControl, 0, kUpdateRequest);
  MmioModify32(kPllConfig3, kReferenceDivider, 0);
  MmioModify32(kPllConfig3, kCodeMask, code << kCodeShift);
  const bool needsPowerCycle = IsFamily17(kPowerCycleModels);
  needsPowerCycle ? ArmSwitchOverWatchdog() : TunePllLoop();
  MmioModify32(kClockControl, 0, kFractionalEnable);
  MmioModify32(kClockControl, 0, kUpdateRequest);

  if (needsPowerCycle) {
    ColdReset();
  } else if (IsFamily17(kWarmResetModels) || TuneCpuFamily() != kCpuFamily17) {
    TuneClockStopGuards(driver);
    IoWrite8(kResetPort, kWarmReset);
  }
  return EFI_SUCCESS;
}

EFI_STATUS TuneFchClockSet(TuneDriver& driver, const ClockSelection& item, uint32_t value) {
  if (!IsKnownFamily(TuneCpuFamily())) return EFI_UNSUPPORTED;
  const uint32_t current = TRY(TuneFchClockGet(driver, item));
  if (item.Id > TUNE_CLOCK_RATIO_B || value == TUNE_CLOCK_AUTO) return EFI_SUCCESS;

  if (value == current && CmosRead(CmosPorts::Extended, kCmosChangePending) == kPending) ColdReset();
  const uint32_t scale = item.Variant->Scale;
  if (std::max(value, current) - std::min(value, current) > scale / 10 && item.Binding->FchProgrammable) {
    return TuneFchClockProgram(driver, value / scale);
  }
  return EFI_SUCCESS;
}

}  // namespace

constinit const TUNE_CLOCK_DRIVER TuneFchClockDriver{TuneFchClockInit, TuneFchClockGet, TuneFchClockSet,
                                                     TuneFchClockCheckOp};
