// The NOR flash array: its memory-mapped window, and the programmer through which the stand-in firmware core writes it.
#pragma once

#include "platform/board/board.h"
#include "platform/board/flash_layout.h"

// The programmer's registers, each 64 bits wide. Writing Command runs it.
struct FlashProgrammer {
  static constexpr uint64_t kBase = 0xFEDF2000;
  enum Register : uint64_t { Offset = 0x00, Size = 0x08, Source = 0x10, Command = 0x18, Succeeded = 0x20, End = 0x28 };
  enum Operation : uint64_t { Program = 1, Erase = 2 };
};

class NorFlash final : public Chip {
 public:
  // Something that goes wrong in a later program or erase.
  struct Fault {
    enum class Kind : uint8_t { None, Failure, PowerCut };

    Kind What = Kind::None;
    size_t After = 0;      // operations that still succeed
    size_t BytesDone = 0;  // how far the operation gets
    size_t Times = 1;      // operations in a row that are hit
  };

  struct Counters {
    size_t Programs = 0;
    size_t Erases = 0;
    size_t BytesProgrammed = 0;
    size_t BytesErased = 0;

    size_t Operations() const { return Programs + Erases; }
  };

  explicit NorFlash(Board& board);

  // Both answer whether they succeeded. Programming only clears bits; an erase takes whole blocks.
  bool Program(size_t offset, ByteView data);
  bool Erase(size_t offset, size_t size);

  void Inject(const Fault& fault) { fault_ = fault; }

  uint64_t Read(const Access& access) override;
  void Write(const Access& access, uint64_t value) override;
  uint8_t ReadByte(const Access& access) override { return Bytes.Load<uint8_t>(access.Offset).ValueOr(0xFF); }
  void ReadBlock(const Access& access, uint8_t* destination, size_t size) override;

  MutableByteView Bytes;
  Counters Count;

 private:
  // Has `change` work on as much of the range as the pending fault allows.
  template <typename Change>
  bool Operate(size_t offset, size_t size, Change change);

  BoardOwner& owner_;
  Fault fault_;
  uint64_t registers_[FlashProgrammer::End / sizeof(uint64_t)] = {};
};
