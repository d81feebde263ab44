// The external clock generator. It divides a 10 GHz oscillator by a 9-bit integer and a 28-bit fraction.
#include "tuning/bus/i2c.h"
#include "tuning/bus/pm_timer.h"
#include "tuning/clock/chips.h"
#include "tuning/driver.h"

namespace {

constexpr uint8_t kAddress = 0xD2;
constexpr uint8_t kPageRegister = 0xFD;

constexpr uint16_t kDeviceId = 0x000;
constexpr uint16_t kSlewControl = 0x2C0;
constexpr uint16_t kSlewCommand = 0x2C1;
constexpr uint16_t kTargetInteger = 0x2C6;
constexpr uint16_t kTargetFraction = 0x2C8;
constexpr uint16_t kSlewStart = 0x2CC;

struct Divider {
  uint16_t Integer;
  uint16_t Fraction;
};
constexpr Divider kFixedDivider{0x1E0, 0x1E4};
constexpr Divider kSpreadDivider{0x1F0, 0x1F4};

constexpr uint32_t kIntegerMask = 0x1FF;
constexpr int kFractionBits = 28;
constexpr uint64_t kOscillatorKilohertz = 10000000;

EFI_STATUS SelectPage(uint16_t index) { return TuneI2cWriteByte(kAddress, kPageRegister, index >> 8); }

Result<uint16_t> ReadWord(uint16_t index) {
  RETURN_IF_ERROR(SelectPage(index));
  uint8_t bytes[2] = {};
  RETURN_IF_ERROR(TuneI2cRead(I2cController::kBoard, kAddress, index & 0xFF, bytes));
  return static_cast<uint16_t>(bytes[0] | bytes[1] << 8);
}

// The chip answers nothing useful until it has loaded its configuration.
bool TuneClockGenDetect() {
  constexpr int kAttempts = 1500;
  constexpr uint16_t kIdMask = 0x7FF;
  constexpr uint16_t kId = 0x033;
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if ((ReadWord(kDeviceId).ValueOr(0) & kIdMask) == kId) return true;
  }
  return false;
}

bool TuneClockGenInit(TuneDriver& driver) {
  ClockState& clocks = driver.Clocks;
  clocks.GeneratorPresent = TuneClockGenDetect();
  clocks.GeneratorSpreads = true;
  if (!clocks.GeneratorPresent) return false;
  if (IsError(TuneReadSetupVariable(driver))) return true;
  const SETUP_CLOCK_GEN_OPTION option = driver.SetupData->ClockGenOption;
  clocks.GeneratorSpreads = option == SETUP_CLOCK_GEN_SPREAD || option == SETUP_CLOCK_GEN_AUTO;
  return true;
}

// In kHz.
Result<uint32_t> TuneClockGenReadFreq(Divider divider) {
  const uint64_t integer = TRY(ReadWord(divider.Integer)) & kIntegerMask;
  uint64_t fraction = 0;
  for (uint16_t i = 0; i < 4; ++i) fraction |= uint64_t{TRY(TuneClockGenRead(divider.Fraction + i))} << 8 * i;
  const uint64_t thousandths = integer * 1000 + (fraction * 1000 >> kFractionBits);
  if (thousandths == 0) return Fail(EFI_DEVICE_ERROR);
  return static_cast<uint32_t>(kOscillatorKilohertz * 1000 / thousandths);
}

Result<uint32_t> TuneClockGenGet(TuneDriver& driver, const ClockSelection& item) {
  if (!driver.Clocks.GeneratorPresent || item.Binding->Source != ClockSource::kGenerator) return Fail(EFI_UNSUPPORTED);
  if (item.Id > TUNE_CLOCK_READOUT && item.Id != TUNE_CLOCK_PCIE) return 0;
  const bool spreads = driver.Clocks.GeneratorSpreads || item.Id == TUNE_CLOCK_PCIE;
  return TRY(TuneClockGenReadFreq(spreads ? kSpreadDivider : kFixedDivider)) / 10;
}

EFI_STATUS TuneClockGenProgram(uint32_t value, uint32_t scale, bool spreads) {
  constexpr uint8_t kSlewSettings = 0x53;
  constexpr uint8_t kSpreadEnable = 0x80;
  constexpr uint8_t kHold = 1;
  constexpr uint8_t kSlew = 3;
  constexpr uint64_t kSlewMicroseconds = 500000;

  const uint64_t thousandths = scale * kOscillatorKilohertz / value;
  const uint64_t integer = thousandths / 1000;
  const uint64_t fraction = (thousandths % 1000 << kFractionBits) / 1000;
  if (integer == 0 || integer > kIntegerMask) return EFI_UNSUPPORTED;

  RETURN_IF_ERROR(TuneClockGenWrite(kTargetInteger, integer & 0xFF));
  RETURN_IF_ERROR(
      TuneClockGenWrite(kTargetInteger + 1, (TRY(TuneClockGenRead(kTargetInteger + 1)) & ~1) | integer >> 8));
  for (uint16_t i = 0; i < 4; ++i) RETURN_IF_ERROR(TuneClockGenWrite(kTargetFraction + i, fraction >> 8 * i));
  RETURN_IF_ERROR(TuneClockGenWrite(kSlewCommand, kHold));
  RETURN_IF_ERROR(TuneClockGenWrite(kSlewControl, kSlewSettings | (spreads ? kSpreadEnable : 0)));
  RETURN_IF_ERROR(TuneClockGenWrite(kSlewCommand, kSlew));
  RETURN_IF_ERROR(TuneClockGenWrite(kSlewStart, 1));
  TunePmTimerDelay(kSlewMicroseconds);
  return TuneClockGenWrite(kSlewCommand, kHold);
}

EFI_STATUS TuneClockGenSet(TuneDriver& driver, const ClockSelection& item, uint32_t value) {
  RETURN_IF_ERROR(TuneClockGenGet(driver, item).Status());
  if (item.Id > TUNE_CLOCK_RATIO_B && item.Id != TUNE_CLOCK_FABRIC && item.Id != TUNE_CLOCK_PCIE)
    return EFI_UNSUPPORTED;
  if (value == TUNE_CLOCK_AUTO) return EFI_SUCCESS;
  return TuneClockGenProgram(value, item.Variant->Scale, driver.Clocks.GeneratorSpreads || item.Id == TUNE_CLOCK_PCIE);
}

}  // namespace

constinit const TUNE_CLOCK_DRIVER TuneClockGenDriver{TuneClockGenInit, TuneClockGenGet, TuneClockGenSet,
                                                     [](const ClockSelection&) { return EFI_SUCCESS; }};

Result<uint8_t> TuneClockGenRead(uint16_t index) {
  RETURN_IF_ERROR(SelectPage(index));
  return TuneI2cReadByte(kAddress, index & 0xFF);
}

EFI_STATUS TuneClockGenWrite(uint16_t index, uint8_t value) {
  RETURN_IF_ERROR(SelectPage(index));
  return TuneI2cWriteByte(kAddress, index & 0xFF, value);
}
