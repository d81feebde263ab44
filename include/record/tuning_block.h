// The block in ACPI NVS memory that tells the desktop tuning application the ranges and settings of some options.
//
// It is a header, the entries and then zeros. An entry is followed by its ranges and, with TUNING_ENTRY_HAS_OPTIONS, by
// the size of its option list (that word included) and for each option a 32-bit number and a name in UTF-16 that ends
// with two zero characters.
#pragma once

#include <cstdint>

#include "uefi/base.h"

// The block's 32-bit address; 0 when there was no memory for it.
inline constexpr char16_t kTuningBlockAddressVariableName[] = u"ModulixSetupAddress";
inline constexpr EFI_GUID gTuningBlockAddressVariableGuid = Guid("2A64D079-ACEB-4AD9-AFD5-252E35BA994A");

inline constexpr uint32_t TUNING_BLOCK_END_MARK_SIZE = 200;  // zeros that Length counts
inline constexpr uint32_t TUNING_BLOCK_SPARE_SIZE = 6112;    // zeros beyond Length

struct [[gnu::packed]] TUNING_BLOCK_HEADER {
  char Signature[8];  // "$MXSETUP"
  uint16_t Length;
  uint8_t HeaderSize;
  uint8_t Checksum;  // all bytes, the spare ones too, add up to 0
  uint32_t Reserved12;
  uint16_t EntryCount;
  uint8_t Reserved18[14];
};
static_assert(sizeof(TUNING_BLOCK_HEADER) == 32);

inline constexpr uint16_t TUNING_ENTRY_HAS_OPTIONS = 0x0010;
inline constexpr int TUNING_ENTRY_ATTRIBUTE_SHIFT = 6;

struct [[gnu::packed]] TUNING_BLOCK_ENTRY {
  uint64_t QuestionId;
  uint16_t Id;
  uint16_t Flags;
  uint32_t Reserved12;
  uint32_t Default;
  uint32_t Current;
  uint32_t Size;  // with the ranges and options
  uint64_t Reserved28;
  uint32_t RangeCount;
};
static_assert(sizeof(TUNING_BLOCK_ENTRY) == 40);

struct [[gnu::packed]] TUNING_BLOCK_RANGE {
  uint32_t Divisor;
  uint32_t Minimum;
  uint32_t Step;
  uint32_t Maximum;
};
