// The board controller's mailbox, through which the modules' PMICs are switched between their voltage ranges.
#include "cpu_config/cbs/pmic_mailbox.h"

#include <iterator>

#include "lib/hardware.h"
#include "protocol/board_window.h"
#include "record/board_mailbox.h"

namespace {

// The board controller's mailbox: its record count stands for the command, its flags for the doorbell.
constexpr uint64_t kMailboxCommand = BOARD_WINDOW_MAILBOX + offsetof(OCOV_HEADER, Length);
constexpr uint64_t kMailboxDoorbell = BOARD_WINDOW_MAILBOX + offsetof(OCOV_HEADER, Flags);
constexpr uint8_t kDoorbellRing = OCOV_FLAG_CHANGED;
constexpr uint8_t kDoorbellNothingToDo = OCOV_FLAG_UNCHANGED;
constexpr uint8_t kPmicAddresses[] = {0x90, 0x92, 0x94, 0x96};
constexpr uint8_t kPmicCommand = std::size(kPmicAddresses) * sizeof(OCOV_RECORD);  // a record for each module
constexpr uint8_t kPmicModeRegister = 0x2B;
constexpr uint8_t kPmicRecordTag = 0x80;
constexpr uint8_t kPmicHighRange = 'r';
constexpr uint8_t kPmicLowRange = 'B';
// Equal to the low-range letter, but written to PreviousValue in both directions.
constexpr uint8_t kPmicRecordMark = 'B';

// Extended CMOS bytes that the board's firmware reads.
constexpr uint8_t kCmosPmicChanged = 0x96;
constexpr uint8_t kCmosPmicChangedMark = 0x55;

uint64_t PmicRecord(size_t slot, size_t field) {
  return BOARD_WINDOW_MAILBOX + offsetof(BOARD_MAILBOX, Records) + slot * sizeof(OCOV_RECORD) + field;
}

}  // namespace

// The first slot's ValueCopies byte stands for all four modules: it is read to tell the current
// range, and the loop below writes it for the next call. Every path returns EFI_SUCCESS.
EFI_STATUS EcSetDimmPmicMode(bool on) {
  const uint8_t present = MmioRead8(PmicRecord(0, offsetof(OCOV_RECORD, ValueCopies)));
  if (on && present == kPmicHighRange) return EFI_SUCCESS;
  if (!on) {
    // A command of 0 means that the mailbox holds no records, so even the doorbell is left alone.
    if (MmioRead8(kMailboxCommand) == 0) return EFI_SUCCESS;
    if (present != kPmicHighRange) {
      // Records are there, but they do not ask for the high range, so they stay as they are and
      // the doorbell says that nothing changed.
      MmioWrite8(kMailboxDoorbell, kDoorbellNothingToDo);
      return EFI_SUCCESS;
    }
  }
  const uint8_t mode = on ? kPmicHighRange : kPmicLowRange;
  // All four slots are filled, whether or not a module is present, to agree with the fixed length
  // in kPmicCommand.
  for (size_t slot = 0; slot < std::size(kPmicAddresses); ++slot) {
    MmioWrite8(PmicRecord(slot, offsetof(OCOV_RECORD, Device)), kPmicAddresses[slot]);
    MmioWrite8(PmicRecord(slot, offsetof(OCOV_RECORD, Register)), kPmicModeRegister);
    MmioWrite8(PmicRecord(slot, offsetof(OCOV_RECORD, Tag)), kPmicRecordTag);
    MmioWrite8(PmicRecord(slot, offsetof(OCOV_RECORD, Value)), mode);
    MmioWrite8(PmicRecord(slot, offsetof(OCOV_RECORD, PreviousValue)), kPmicRecordMark);
    MmioWrite8(PmicRecord(slot, offsetof(OCOV_RECORD, ValueCopies)), mode);
  }
  MmioWrite8(kMailboxCommand, kPmicCommand);
  // Rung last, so that the records and their length are complete when the controller is told of
  // them.
  MmioWrite8(kMailboxDoorbell, kDoorbellRing);
  // Reached only when records were written; the early returns leave this byte unchanged.
  CmosWrite(CmosPorts::Extended, kCmosPmicChanged, kCmosPmicChangedMark);
  return EFI_SUCCESS;
}
