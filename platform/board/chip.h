// What every register-level model is: something that answers accesses to the addresses that it claimed.
#pragma once

#include "protocol/virtual_board.h"

class Board;

enum class ResetKind : uint8_t { PowerOn, Cold, Warm };

struct Access {
  AddressSpace Space;
  uint64_t Address;
  uint64_t Offset;  // from the start of the claimed range
  size_t Width;     // in bytes
};

// A chip is constructed with the board and claims its addresses from the board's bus. It outlives resets.
class Chip {
 public:
  Chip() = default;
  Chip(const Chip&) = delete;
  Chip& operator=(const Chip&) = delete;
  virtual ~Chip() = default;

  // A chip overrides these two, or, when its registers are bytes, the two below.
  virtual uint64_t Read(const Access& access);
  virtual void Write(const Access& access, uint64_t value);
  virtual uint8_t ReadByte(const Access&) { return 0xFF; }
  virtual void WriteByte(const Access&, uint8_t) {}

  virtual void ReadBlock(const Access& access, uint8_t* destination, size_t size);

  // Also called before the first boot.
  virtual void Reset(ResetKind) {}
};
