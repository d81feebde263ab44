// Measures the processor's clocks against the PM timer, for the pages that show them.
#include <algorithm>

#include "tuning/bus/root_complex.h"
#include "tuning/bus/super_io.h"
#include "tuning/driver.h"
#include "tuning/oc_data/oc_data.h"
#include "tuning/oc_data/p_states.h"

namespace {

constexpr uint32_t kKilohertzScale = 1000;
constexpr uint32_t kNominalBaseClock = 10000;  // hundredths of a MHz

EFI_STATUS Wait(TuneDriver& driver, uint32_t milliseconds) {
  const TUNE_GUARD_REQUEST request{TUNE_GUARD_WAIT, milliseconds};
  return driver.Guard.Start(&driver, &request);
}

// A wait fails when the timer wraps, which does not happen twice running; a timer that keeps failing is broken.
std::optional<uint64_t> TuneOcMeasureTicks(TuneDriver& driver, uint32_t milliseconds) {
  constexpr uint32_t kMsrMperf = 0xE7;
  constexpr int kAttempts = 4;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    const uint64_t start = ReadMsr(kMsrMperf);
    if (Wait(driver, milliseconds) == EFI_SUCCESS) return ReadMsr(kMsrMperf) - start;
  }
  return std::nullopt;
}

// The base clock is as far from 100 MHz as the counted frequency is from the nominal one.
void MeasureBaseClock(TuneDriver& driver, TUNE_OC_CPU_INFO& info) {
  const uint32_t nominal = info.Frequency.Value / 100;
  const uint32_t milliseconds = info.LongMeasurement != 0 ? 3 : 1;
  const std::optional<uint64_t> ticks = nominal != 0 ? TuneOcMeasureTicks(driver, milliseconds) : std::nullopt;
  if (!ticks) return;

  // What the calls around the wait add to the count, in kHz of base clock.
  const TUNE_CPU_VARIANT variant = driver.Oc.Cpu.Variant;
  const uint64_t overhead = variant == TUNE_CPU_FAMILY19_MODEL70 || variant == TUNE_CPU_FAMILY19_MODEL78 ? 800 : 500;
  const uint64_t kilohertz = *ticks / milliseconds;
  info.Frequency.Scale = info.BaseClock.Scale = kKilohertzScale;
  info.Frequency.Value = static_cast<uint32_t>(kilohertz);
  info.BaseClock.Value = static_cast<uint32_t>(std::max(kilohertz * kKilohertzScale / nominal, overhead) - overhead);
}

uint32_t StoredBaseClock(TuneDriver& driver) {
  if (driver.SetupData == nullptr || driver.SetupData->BaseClock == 0) return kNominalBaseClock;
  TUNE_CLOCK_REQUEST request{.Item = TUNE_CLOCK_BASE};
  const bool isFrequency = !IsError(driver.Clock.GetStored(&driver, &request)) && request.Value > TUNE_CLOCK_MANUAL;
  return isFrequency ? request.Value : kNominalBaseClock;
}

// Monitoring software finds the processor's and the memory's base clock in two scratch registers, tagged "BC" and "MC".
void PublishBaseClock(uint32_t clock) {
  constexpr uint8_t kMemoryClockScratch = 0x68;
  constexpr uint8_t kBaseClockScratch = 0x6C;
  constexpr uint64_t kClockMode = 0xFED80EAC;
  constexpr uint32_t kClockModeMask = 0xC00000;
  constexpr uint32_t kMemoryOnInternalClock = 0x800000;
  constexpr uint32_t kBaseClockTag = 'B' << 24 | 'C' << 16;
  constexpr uint32_t kMemoryClockTag = 'M' << 24 | 'C' << 16;
  const bool isInternal = (MmioRead32(kClockMode) & kClockModeMask) == kMemoryOnInternalClock;
  RootWrite(kBaseClockScratch, kBaseClockTag + clock);
  RootWrite(kMemoryClockScratch, kMemoryClockTag + (isInternal ? kNominalBaseClock : clock));
}

}  // namespace

void TuneOcFillCpuInfo(TuneDriver& driver, TUNE_OC_CPU_INFO& info) {
  constexpr IndexedRegisters kSensorPorts(0xA45);
  constexpr uint8_t kThirdTemperature = 0x2B;
  constexpr uint32_t kMsrApicBase = 0x1B;
  constexpr uint64_t kIsBootProcessor = 1 << 8;

  if (info.SettleFirst != 0) Wait(driver, 10);
  if (info.PresetReference != 0 || info.PresetReferenceAgain != 0) {
    info.Reference.Scale = kKilohertzScale;
    info.Reference.Value = 0;
  }
  if (info.FillFrequency != 0) {
    info.Frequency.Scale = kKilohertzScale;
    info.Frequency.Value = TuneOcP0Frequency() * kKilohertzScale;
  }
  if (info.MeasureBaseClock != 0) MeasureBaseClock(driver, info);
  PublishBaseClock(StoredBaseClock(driver));
  info.Temperature = kSensorPorts.Read(kThirdTemperature);
  if ((ReadMsr(kMsrApicBase) & kIsBootProcessor) == 0) EnterSlowestPState();
}
