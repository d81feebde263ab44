// The memory profile question, which several forms offer.
#pragma once

#include "platform/engine/description.h"

namespace forms {

inline constexpr Option kMemoryProfiles[] = {
    {SETUP_MEMORY_PROFILE_NONE, u"Disabled"}, {1, u"Profile 1"}, {2, u"Profile 2"}};

// The keyword makes the row show what the chosen profile holds.
inline constexpr Item kMemoryProfileItem =
    OneOf(Text(u"Memory Profile").WithKeyword(u"SHOW_DEFAULT"), SETUP_FIELD(MemoryProfile), kMemoryProfiles)
        .Help(u"Runs the memory at the speed and timings that its maker stored in the modules.");

}  // namespace forms
