#include "tuning/guard/boot_failure.h"

#include "lib/hardware.h"
#include "tuning/driver.h"

namespace {

constexpr uint8_t kCmosIndex = 0xC0;

}  // namespace

uint32_t ReadBootFailureWord() {
  uint32_t word = 0;
  for (size_t i = 0; i < sizeof word; ++i) word |= uint32_t{CmosRead(CmosPorts::Extended, kCmosIndex + i)} << 8 * i;
  return word;
}

void WriteBootFailureWord(uint32_t word) {
  for (size_t i = 0; i < sizeof word; ++i) CmosWrite(CmosPorts::Extended, kCmosIndex + i, word >> 8 * i);
}

EFI_STATUS TuneGuardCommit(TUNE_PROTOCOL* tune) {
  TuneDriver& driver = DriverOf(tune);
  uint32_t word = ReadBootFailureWord();
  if (driver.TuningActive) {
    if ((word & kNoteAcknowledged) == 0 && (word & kStartFailed) != 0) word |= kNotePending | kNoteAcknowledged;
    if (driver.GuardLatch) word |= kNotePending;
  } else {
    // No setting is known to be overridden yet. The latch brings the note back if one turns up.
    if ((word & kNotePending) != 0) driver.GuardLatch = true;
    word &= ~kNotePending;
  }
  WriteBootFailureWord(word);
  return EFI_UNSUPPORTED;
}

bool TuneGuardAllowsSetting(TuneDriver& driver) {
  driver.TuningActive = true;
  if (!LastStartFailed()) return true;
  TuneGuardCommit(&driver);
  return false;
}
