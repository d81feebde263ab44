// The board controller's mailbox, at BOARD_WINDOW_MAILBOX: register writes that it makes on the board's SMBus and I2C
// devices while the processor is held in reset.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/base.h"

inline constexpr uint32_t OCOV_MAGIC = Signature("OCOV");

inline constexpr uint8_t OCOV_FLAG_CHANGED = 0x01;
inline constexpr uint8_t OCOV_FLAG_UNCHANGED = 0x10;

struct [[gnu::packed]] OCOV_HEADER {
  uint32_t Magic;  // put there by the controller
  uint8_t Reserved4;
  uint16_t Length;  // bytes of records
  uint8_t Flags;    // the doorbell
  uint8_t Reserved8[8];
};

inline constexpr uint8_t OCOV_OPERATION_WRITE = 3;

struct [[gnu::packed]] OCOV_RECORD {
  uint8_t Device;  // 8-bit address
  uint8_t Register;
  uint32_t Tag;
  uint8_t Kind;
  uint8_t Reserved7;
  uint8_t Operation;
  uint8_t Reserved9[2];
  uint8_t Value;
  uint8_t PreviousValue;
  uint8_t ValueCopies[2];
  uint8_t Reserved15;
};

inline constexpr size_t OCOV_RECORD_LIMIT = 10;

struct [[gnu::packed]] BOARD_MAILBOX {
  OCOV_HEADER Header;
  OCOV_RECORD Records[OCOV_RECORD_LIMIT];
};
static_assert(sizeof(OCOV_HEADER) == 16 && sizeof(OCOV_RECORD) == 16 && offsetof(OCOV_RECORD, Value) == 11);
