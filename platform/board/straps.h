// The board's configuration as the stand-in firmware core reads it.
#pragma once

#include "platform/board/board.h"

class Straps final : public Chip {
 public:
  static constexpr uint64_t kBase = 0xFEDF0000;

  explicit Straps(Board& board) : config_(BytesOf(board.Config())) {
    board.Bus().Claim(AddressSpace::Memory, kBase, sizeof(BoardConfig), *this);
  }

  uint8_t ReadByte(const Access& access) override { return config_.Load<uint8_t>(access.Offset).ValueOr(0xFF); }

 private:
  ByteView config_;
};

// For platform modules.
inline BoardConfig ReadBoardConfig() {
  BoardConfig config;
  MmioReadBlock(Straps::kBase, &config, sizeof config);
  return config;
}
