// The profile service: snapshots of all settings, in eight variables or as a blob for a file. Passwords, the language
// and the boot order are no part of a profile.
#pragma once

#include "protocol/setup_engine.h"

namespace engine {

extern const ENGINE_PROFILE_SERVICE kProfileService;

}  // namespace engine
