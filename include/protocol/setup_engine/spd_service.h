// ENGINE_ITEM_SPD_SERVICE: the memory modules' SPD profiles, as columns of values, and the writing of one profile back
// into a module's SPD hub. Profiles are the modules' own, writable ones, and read-only references of the board's maker.
#pragma once

#include <cstddef>
#include <cstdint>

#include "uefi/base.h"

inline constexpr size_t SPD_NAME_LENGTH = 16;  // characters, with the terminator
inline constexpr size_t SPD_FIELD_NAME_LENGTH = 32;
inline constexpr size_t SPD_MOST_FIELDS = 20;

// The values that every profile has at these places.
enum SPD_VALUE_INDEX : uint32_t {
  SPD_VALUE_FREQUENCY = 0,  // MT/s
  SPD_VALUE_T1 = 1,         // the three timings, in clocks, in the order in which the page shows them
  SPD_VALUE_T2 = 2,
  SPD_VALUE_T3 = 3,
};

inline constexpr uint8_t SPD_PROFILE_WRITABLE = 0x02;

struct SPD_PROFILE_RECORD {
  char16_t Name[SPD_NAME_LENGTH];
  uint8_t Flags;  // SPD_PROFILE_
  uint8_t Reserved[7];
  uint64_t Values[SPD_MOST_FIELDS];  // as many as there are fields
};
static_assert(offsetof(SPD_PROFILE_RECORD, Flags) == 32 && offsetof(SPD_PROFILE_RECORD, Values) == 40);
static_assert(sizeof(SPD_PROFILE_RECORD) == 200);

enum SPD_FIELD_KIND : uint64_t {
  SPD_FIELD_RANGE = 0,  // from minimum to maximum in steps
  SPD_FIELD_LIST = 1,   // one of the list's values, in rising order; leading zeroes are unused entries
};

struct SPD_FIELD_RECORD {
  char16_t Name[SPD_FIELD_NAME_LENGTH];
  SPD_FIELD_KIND Kind;
  uint64_t Minimum;
  uint64_t Maximum;
  uint64_t Step;
  uint64_t Decimals;  // a value is the figure times 10 to this power
  uint32_t ListCount;
  uint32_t Reserved;
  const uint32_t* List;
};
static_assert(offsetof(SPD_FIELD_RECORD, Kind) == 64 && offsetof(SPD_FIELD_RECORD, Decimals) == 96);
static_assert(offsetof(SPD_FIELD_RECORD, ListCount) == 104 && offsetof(SPD_FIELD_RECORD, List) == 112);
static_assert(sizeof(SPD_FIELD_RECORD) == 120);

// Called as the write goes on, with a value from 0 to 100.
using SPD_PROGRESS_CALLBACK = EFI_STATUS (*)(int64_t progress);

struct ENGINE_SPD_SERVICE {
  EFI_STATUS (*GetCounts)(uint64_t* profileCount, uint64_t* fieldCount);
  // The records are the service's; the caller copies them.
  EFI_STATUS (*GetField)(uint64_t field, const SPD_FIELD_RECORD** record);
  EFI_STATUS (*GetProfile)(uint64_t profile, const SPD_PROFILE_RECORD** record);
  // Writes the values into the module that holds this writable profile. EFI_NOT_READY: the SPD is write-protected.
  EFI_STATUS (*WriteProfile)(uint32_t profile, const SPD_PROFILE_RECORD* record, SPD_PROGRESS_CALLBACK progress);
};
static_assert(sizeof(ENGINE_SPD_SERVICE) == 4 * sizeof(void*));
