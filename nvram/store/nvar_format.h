// The bytes of a variable store: NVAR records, packed from the start of the record area, and the GUID table that grows
// down from its end. docs/nvram.md shows how they fit together.
#pragma once

#include "uefi/base.h"

inline constexpr uint8_t kBlankByte = 0xFF;

struct [[gnu::packed]] Uint24 {
  uint8_t Bytes[3];

  static constexpr Uint24 From(size_t value) {
    return {{static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16)}};
  }
  constexpr uint32_t Value() const { return Bytes[0] | Bytes[1] << 8 | Bytes[2] << 16; }
};

inline constexpr uint32_t NVAR_SIGNATURE = Signature("NVAR");
inline constexpr uint32_t NVAR_SIGNATURE_BLANK = 0xFFFFFFFF;
inline constexpr uint16_t NVAR_SIZE_BLANK = 0xFFFF;
inline constexpr uint32_t NVAR_NEXT_NONE = 0xFFFFFF;
inline constexpr size_t NVAR_MIN_RECORD_SIZE = 11;
inline constexpr size_t NVAR_MAX_RECORD_SIZE = 0xFFFE;
inline constexpr size_t NVAR_MAX_GUID_COUNT = 256;
// What every write leaves free between the last record and the GUID table.
inline constexpr size_t NVAR_RESERVED_SPACE = 26;

enum NVAR_ATTRIBUTES : uint8_t {
  NVAR_ATTR_RUNTIME = 0x01,
  NVAR_ATTR_ASCII_NAME = 0x02,
  NVAR_ATTR_GUID = 0x04,  // the GUID itself follows the header, not an index into the table
  NVAR_ATTR_DATA_ONLY = 0x08,
  NVAR_ATTR_EXT_HEADER = 0x10,
  NVAR_ATTR_HW_ERROR_RECORD = 0x20,
  NVAR_ATTR_AUTH_WRITE = 0x40,
  NVAR_ATTR_VALID = 0x80,  // cleared in the head record to delete a variable
};

// A head record goes on with GUID reference, name and data; a data-only record with just the data.
struct [[gnu::packed]] NVAR_RECORD_HEADER {
  uint32_t Signature;  // programmed last
  uint16_t Size;       // of the whole record
  Uint24 Next;         // distance to the record that supersedes this one
  uint8_t Attributes;
};
static_assert(sizeof(NVAR_RECORD_HEADER) == 10);

enum NVAR_EXT_ATTRIBUTES : uint8_t {
  NVAR_EXT_CHECKSUM = 0x01,
  // These two equal the UEFI attribute bits of the same meaning.
  NVAR_EXT_COUNTER_BASED = 0x10,
  NVAR_EXT_TIME_BASED = 0x20,
  NVAR_EXT_AUTH_KINDS = NVAR_EXT_COUNTER_BASED | NVAR_EXT_TIME_BASED,
};

// The tail of a record with NVAR_ATTR_EXT_HEADER: as much of this as it needs, then its own size in two bytes.
struct [[gnu::packed]] NVAR_EXT_HEADER {
  uint8_t Attributes;
  uint64_t TimeValue;
  uint8_t KeyDigest[32];  // head records only
};
using NvarExtSize = uint16_t;

inline constexpr size_t NVAR_EXT_SIZE_MIN = offsetof(NVAR_EXT_HEADER, TimeValue) + sizeof(NvarExtSize);
inline constexpr size_t NVAR_EXT_SIZE_DATA_ONLY = offsetof(NVAR_EXT_HEADER, KeyDigest) + sizeof(NvarExtSize);
inline constexpr size_t NVAR_EXT_SIZE_HEAD = sizeof(NVAR_EXT_HEADER) + sizeof(NvarExtSize);
static_assert(NVAR_EXT_SIZE_DATA_ONLY == 11 && NVAR_EXT_SIZE_HEAD == 43);
