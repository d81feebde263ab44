/*
 * Plays the serial flash one command at a time: Exchange decodes the opcode and passes reads,
 * programs and erases to helpers that work on array_. A program or erase needs a write-enable
 * command before it; BeginChange spends that latch and sets the clock time until which the part is
 * busy. Meanwhile Exchange still answers status reads but carries out nothing else, so a driver
 * has to poll before its next command.
 */
#include "platform/board/spi_flash_part.h"

#include <algorithm>

namespace {

// The kWide opcodes carry a four-byte address in either mode, while the plain ones follow
// FourByteMode.
enum Opcode : uint8_t {
  kWriteStatus = 0x01,
  kProgram = 0x02,
  kRead = 0x03,
  kReadStatus = 0x05,
  kWriteEnable = 0x06,
  kWideProgram = 0x12,
  kWideRead = 0x13,
  kErase4K = 0x20,
  kWideErase4K = 0x21,
  kLeave4ByteModeAlternative = 0x29,
  kEnableWriteStatus = 0x50,
  kEnter4ByteMode = 0xB7,
  kErase64K = 0xD8,
  kWideErase64K = 0xDC,
  kLeave4ByteMode = 0xE9,
};

constexpr uint8_t kWriteInProgress = 1 << 0;
constexpr uint8_t kWriteEnableLatch = 1 << 1;
constexpr size_t kPageSize = 256;

// Far shorter than a real part's, but long enough that a driver must wait.
constexpr uint64_t kProgramNanoseconds = 2'000;
constexpr uint64_t kEraseNanoseconds = 20'000;

}  // namespace

// Addresses come high byte first, so 01 02 03 gives 0x010203. The modulo wraps an address beyond
// the array, and a command too short for its address yields nothing.
std::optional<SpiFlashPart::Addressed> SpiFlashPart::TakeAddress(ByteView sent, bool wide) const {
  const size_t width = wide || FourByteMode ? 4 : 3;
  if (sent.size() < width) return std::nullopt;
  size_t address = 0;
  for (const uint8_t byte : sent.first(width)) address = address << 8 | byte;
  return Addressed{address % array_.Bytes.size(), sent.subspan(width)};
}

bool SpiFlashPart::BeginChange(uint64_t nanoseconds) {
  // The latch is spent even if protection then refuses the change. Callers check the command's
  // form first, so a malformed one leaves the latch set.
  if (!std::exchange(writeEnabled_, false) || Protection != 0) return false;
  busyUntil_ = clock_.Now() + nanoseconds;
  return true;
}

void SpiFlashPart::ReadArray(ByteView sent, bool wide, MutableByteView received) const {
  const std::optional<Addressed> command = TakeAddress(sent, wide);
  if (!command) return;
  // The part is already answering while surplus bytes are sent.
  size_t offset = command->Offset + command->Data.size();
  for (uint8_t& byte : received) byte = array_.Bytes[offset++ % array_.Bytes.size()];
}

// Data that runs past the end of its page wraps to the page's start.
void SpiFlashPart::Program(ByteView sent, bool wide) {
  const std::optional<Addressed> command = TakeAddress(sent, wide);
  if (!command || !BeginChange(kProgramNanoseconds)) return;
  // Four bytes at 0x1FE: two fit and go to 0x1FE and 0x1FF, the other two to 0x100 and 0x101.
  const size_t fitting = std::min(command->Data.size(), kPageSize - command->Offset % kPageSize);
  array_.Program(command->Offset, command->Data.first(fitting));
  if (fitting < command->Data.size())
    array_.Program(AlignDown(command->Offset, kPageSize), command->Data.subspan(fitting));
}

void SpiFlashPart::Erase(ByteView sent, bool wide, size_t size) {
  const std::optional<Addressed> command = TakeAddress(sent, wide);
  // Bytes after the address void an erase, and the latch stays set.
  if (!command || !command->Data.empty() || (size > FLASH_BLOCK_SIZE && !Erases64K)) return;
  if (!BeginChange(kEraseNanoseconds)) return;
  array_.Erase(AlignDown(command->Offset, size), size);
  // Has to follow the erase, which would otherwise leave these bits set.
  if (Stuck) array_.Bytes[Stuck->Offset] &= ~Stuck->Mask;
}

void SpiFlashPart::Exchange(uint8_t opcode, ByteView sent, MutableByteView received) {
  ++Commands[opcode];
  const bool statusWriteEnabled = std::exchange(statusWriteEnabled_, false);
  // Composed before the opcode acts, from the latch and the clock as they stand. During a program
  // the latch is already spent, so an unprotected part reads 0x01.
  const uint8_t status = Protection | (writeEnabled_ ? kWriteEnableLatch : 0) | (IsBusy() ? kWriteInProgress : 0);
  SetMem(received.data(), received.size(), opcode == kReadStatus ? status : 0xFF);
  if (IsBusy()) return;
  if (opcode == ReadIdOpcode) CopyBytes(received, Id);

  switch (opcode) {
    case kWriteEnable: writeEnabled_ = true; break;
    case kEnableWriteStatus: statusWriteEnabled_ = true; break;
    case kWriteStatus:
      // The exchange stands first so that the latch is spent even when kEnableWriteStatus alone
      // would permit the write.
      if ((std::exchange(writeEnabled_, false) || statusWriteEnabled) && !sent.empty()) {
        Protection = sent[0] & kBlockProtectBits;
      }
      break;
    case kEnter4ByteMode: FourByteMode = true; break;
    case kLeave4ByteMode:
    case kLeave4ByteModeAlternative: FourByteMode = false; break;
    case kRead:
    case kWideRead: ReadArray(sent, opcode == kWideRead, received); break;
    case kProgram:
    case kWideProgram: Program(sent, opcode == kWideProgram); break;
    case kErase4K:
    case kWideErase4K: Erase(sent, opcode == kWideErase4K, 4 * KiB); break;
    case kErase64K:
    case kWideErase64K: Erase(sent, opcode == kWideErase64K, 64 * KiB); break;
    default: break;
  }
}

void SpiFlashPart::Reset(ResetKind kind) {
  // A warm reset leaves the part in its address mode, and possibly still busy. Protection outlasts
  // the other kinds too.
  if (kind == ResetKind::Warm) return;
  FourByteMode = writeEnabled_ = statusWriteEnabled_ = false;
  busyUntil_ = 0;
}
