// The two chips that can make the base clock. Each answers EFI_UNSUPPORTED for an item that is not bound to it.
#pragma once

#include "tuning/clock/clock.h"

struct TUNE_CLOCK_DRIVER {
  bool (*Init)(TuneDriver& driver);  // true when the chip is there and ready
  Result<uint32_t> (*Get)(TuneDriver& driver, const ClockSelection& item);
  EFI_STATUS (*Set)(TuneDriver& driver, const ClockSelection& item, uint32_t value);
  EFI_STATUS (*Check)(const ClockSelection& item);
};

extern const TUNE_CLOCK_DRIVER TuneFchClockDriver;
extern const TUNE_CLOCK_DRIVER TuneClockGenDriver;

// The clock generator's registers: the high byte of a number is the page.
Result<uint8_t> TuneClockGenRead(uint16_t index);
EFI_STATUS TuneClockGenWrite(uint16_t index, uint8_t value);
