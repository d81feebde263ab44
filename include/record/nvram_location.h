// Where the non-volatile variable store lives, as the firmware core tells the variable drivers.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gNvramLocationHobGuid = Guid("C0EC00FD-C2F8-4E47-90EF-9C8155285BEC");

enum NVRAM_LOCATION_FLAGS : uint32_t {
  NVRAM_LOCATION_MFG_DEFAULTS_FIRST = 0x1,  // "MfgDefaults" overrides every stored value
  NVRAM_LOCATION_RESET_TO_DEFAULTS = 0x2,   // acts once: the first driver to read it clears it
  NVRAM_LOCATION_STD_DEFAULTS_FIRST = 0x4,  // "StdDefaults" overrides every stored value
  NVRAM_LOCATION_MEMORY_ONLY = 0x8,         // the flash is read but never written
};

// A store that the block gives as smaller is used at this size, from its main address and from its backup address.
inline constexpr uint32_t NVRAM_MIN_STORE_SIZE = 0x23000;

struct [[gnu::packed]] NVRAM_LOCATION_HOB {
  uint64_t MainArea;
  uint64_t BackupArea;  // 0 when the board has none
  uint32_t Size;
  uint32_t Reserved;
  uint32_t Flags;
};
static_assert(sizeof(NVRAM_LOCATION_HOB) == 28);
