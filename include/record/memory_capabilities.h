// The "MemCapsAttrib" variable, under the vendor of "Setup": which kinds of profile the fitted memory modules offer.
#pragma once

#include <cstdint>

inline constexpr char16_t kMemoryCapabilitiesVariableName[] = u"MemCapsAttrib";

// A flag is set when it is 1.
struct MEMORY_CAPABILITIES {
  uint8_t Reserved0[8];
  uint8_t HasPrimaryProfiles;
  uint8_t HasSecondaryProfiles;
  uint8_t HasOtherProfiles;
  uint8_t Reserved11[3];
};
static_assert(sizeof(MEMORY_CAPABILITIES) == 14);

// The best kind on offer, as SETUP_OPTION_HELPER_PROTOCOL reports it.
enum MEMORY_PROFILE_STATE : uint8_t {
  MEMORY_PROFILES_NONE = 1,
  MEMORY_PROFILES_PRIMARY = 2,
  MEMORY_PROFILES_OTHER = 3,
  MEMORY_PROFILES_SECONDARY = 4,
};
