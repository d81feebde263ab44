// The chipset's block of power-management, SMI, clock and GPIO registers, as plain storage. A model that gives some
// of them behaviour claims its smaller range on top.
#pragma once

#include "platform/board/board.h"

class FchRegisters final : public Chip {
 public:
  static constexpr uint64_t kBase = 0xFED80000;
  static constexpr size_t kSize = 0x2000;

  explicit FchRegisters(Board& board) { board.Bus().Claim(AddressSpace::Memory, kBase, kSize, *this); }

  uint8_t ReadByte(const Access& access) override { return Bytes[access.Offset % kSize]; }
  void WriteByte(const Access& access, uint8_t value) override { Bytes[access.Offset % kSize] = value; }

  // Chips fitted later put their own reset values in.
  void Reset(ResetKind kind) override {
    if (kind != ResetKind::Warm) ZeroMem(Bytes, kSize);
  }

  uint8_t Bytes[kSize] = {};
};
