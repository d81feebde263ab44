// The chipset's SPI controller: one command at a time, through its FIFO.
#pragma once

#include "lib/bytes.h"

inline constexpr uint64_t kSpiControllerBase = 0xFEC10000;
// The most data that one command carries.
inline constexpr size_t kSpiPieceSize = 64;

struct SpiCommand {
  uint8_t Opcode;
  size_t AddressBytes = 0;
  uint32_t Address = 0;
  ByteView Transmit = {};
  MutableByteView Receive = {};
  bool Wait = false;  // until the part has done its writing
};

// EFI_TIMEOUT when the controller, or the part, stays busy.
EFI_STATUS SpiControllerCommand(const SpiCommand& command);
