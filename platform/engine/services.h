// The tables of functions that the engine hands out.
#pragma once

#include "platform/engine/session.h"

namespace engine {

extern constinit ENGINE_SERVICES gServices;
extern constinit ENGINE_CONTROL_UTILITIES gUtilities;
extern constinit ENGINE_CALLBACK_METHODS gCallbackMethods;

}  // namespace engine
