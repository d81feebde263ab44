// The serial side of the flash: the commands of a JEDEC NOR part, over the array that NorFlash holds.
#pragma once

#include "platform/board/nor_flash.h"

class SpiFlashPart final : public Chip {
 public:
  static constexpr uint8_t kBlockProtectBits = 0x7C;

  // A cell that no erase can set.
  struct StuckBit {
    size_t Offset;
    uint8_t Mask;
  };

  explicit SpiFlashPart(Board& board) : array_(board.Get<NorFlash>()), clock_(board.Clock()) {}

  // One command, from selecting the part to releasing it. What it does not understand it ignores, answering all ones.
  void Exchange(uint8_t opcode, ByteView sent, MutableByteView received);

  void Reset(ResetKind kind) override;

  uint8_t Id[3] = {0xEF, 0x40, 0x20};
  uint8_t ReadIdOpcode = 0x9F;
  uint8_t Protection = 0;  // any of kBlockProtectBits guards the whole array
  bool FourByteMode = false;
  bool Erases64K = true;
  std::optional<StuckBit> Stuck;
  size_t Commands[256] = {};  // how often each opcode came

 private:
  struct Addressed {
    size_t Offset;
    ByteView Data;
  };

  bool IsBusy() const { return clock_.Now() < busyUntil_; }
  std::optional<Addressed> TakeAddress(ByteView sent, bool wide) const;
  // Uses up the write-enable latch.
  bool BeginChange(uint64_t nanoseconds);
  void ReadArray(ByteView sent, bool wide, MutableByteView received) const;
  void Program(ByteView sent, bool wide);
  void Erase(ByteView sent, bool wide, size_t size);

  NorFlash& array_;
  VirtualClock& clock_;
  bool writeEnabled_ = false;
  bool statusWriteEnabled_ = false;
  uint64_t busyUntil_ = 0;
};
