// The SPD service: the profiles of the fitted modules' SPD hubs beside the board maker's reference profiles, and the
// writing of a profile into the hubs.
#pragma once

#include "protocol/setup_engine/spd_service.h"

namespace engine {

extern const ENGINE_SPD_SERVICE kSpdService;

}  // namespace engine
