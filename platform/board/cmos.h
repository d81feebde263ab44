// The battery-backed CMOS RAM, behind its standard and its extended pair of index and data ports.
#pragma once

#include "platform/board/board.h"

class Cmos final : public Chip {
 public:
  explicit Cmos(Board& board) : Bytes(board.Storage().Cmos) { board.Bus().Claim(AddressSpace::Port, kPorts, 4, *this); }

  uint8_t ReadByte(const Access& access) override {
    // Ports 0x70 and 0x71 share the first index, 0x72 and 0x73 the second.
    const uint8_t index = index_[access.Offset / 2 % 2];
    return IsData(access) ? Bytes[index] : index;
  }

  void WriteByte(const Access& access, uint8_t value) override {
    uint8_t& index = index_[access.Offset / 2 % 2];
    if (IsData(access)) {
      // The store goes straight into the owner's memory, and a one-byte index cannot pass its 256
      // bytes.
      Bytes[index] = value;
    } else {
      // Bit 7 written to port 0x70 is no part of the index, so the first pair reaches 128 bytes
      // and the second all 256.
      index = access.Offset == 0 ? value & ~kNmiDisable : value;
    }
  }

  MutableByteView Bytes;

 private:
  static constexpr uint16_t kPorts = 0x70;
  static constexpr uint8_t kNmiDisable = 0x80;

  static bool IsData(const Access& access) { return access.Offset % 2 != 0; }

  uint8_t index_[2] = {};
};
