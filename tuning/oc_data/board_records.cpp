// Hands the register writes that were put off to the board controller, through its mailbox.
#include <algorithm>

#include "lib/hardware.h"
#include "protocol/board_window.h"
#include "record/board_mailbox.h"
#include "tuning/bus/pm_timer.h"
#include "tuning/oc_data/oc_data.h"

namespace {

// Half a second. It is spent on every call, even when the mailbox is not there or nothing was put
// off.
constexpr uint64_t kControllerMicroseconds = 500'000;

// The mailbox takes single bytes only.
OCOV_HEADER ReadHeader() {
  OCOV_HEADER header;
  for (uint64_t address = BOARD_WINDOW_MAILBOX; uint8_t& byte : MutableBytesOf(header)) byte = MmioRead8(address++);
  return header;
}

// Address and bytes advance together, so the bytes land in the mailbox in memory order.
void WriteBytes(uint64_t address, ByteView bytes) {
  for (const uint8_t byte : bytes) MmioWrite8(address++, byte);
}

OCOV_RECORD RecordFor(const TUNE_SMBUS_DEFERRED& write) {
  return {.Device = write.Device,
          .Register = write.Register,
          .Tag = write.Tag,
          .Kind = static_cast<uint8_t>(write.Kind & TUNE_SMBUS_DEFERRED_KIND_MASK),
          .Operation = OCOV_OPERATION_WRITE,
          .Value = write.Value,
          .PreviousValue = write.PreviousValue,
          .ValueCopies = {write.Value, write.Value}};
}

// The caller must pass no more than OCOV_RECORD_LIMIT writes, since the transform does not check
// the size of the array. The whole array is then sent, so slots past the last write become zero
// and keep nothing from an earlier call.
void WriteRecords(std::span<const TUNE_SMBUS_DEFERRED> writes, OCOV_HEADER& header) {
  OCOV_RECORD records[OCOV_RECORD_LIMIT] = {};
  std::ranges::transform(writes, records, RecordFor);
  WriteBytes(BOARD_WINDOW_MAILBOX + offsetof(BOARD_MAILBOX, Records), BytesOf(records));

  const bool changes =
      std::ranges::any_of(writes, [](const auto& write) { return write.Value != write.PreviousValue; });
  // Covers the filled records only, not the zeroed rest.
  header.Length = static_cast<uint16_t>(writes.size() * sizeof(OCOV_RECORD));
  // Added to the flags that were read, so the bits already in the mailbox stay set.
  header.Flags |= changes ? OCOV_FLAG_CHANGED : OCOV_FLAG_UNCHANGED;
}

}  // namespace

void TuneOcSendBoardRecords(const TUNE_OC_BOARD_RECORD_BLOCK& writes) {
  // Nothing is written unless the magic is there. The header goes out after the records, so the
  // new length and flags never precede the data they describe. With no writes it goes back as it
  // was read.
  if (OCOV_HEADER header = ReadHeader(); header.Magic == OCOV_MAGIC) {
    if (writes.Count != 0) WriteRecords({writes.Records, std::min<size_t>(writes.Count, OCOV_RECORD_LIMIT)}, header);
    WriteBytes(BOARD_WINDOW_MAILBOX, BytesOf(header));
  }
  TunePmTimerDelay(kControllerMicroseconds);
}
