#include "nvram/store/boot_phase.h"

#include <algorithm>

namespace {

constinit NvramBootPhase gPhase = NvramBootPhase::Firmware;

}  // namespace

NvramBootPhase NvramCurrentBootPhase() { return gPhase; }

void NvramEnterBootPhase(NvramBootPhase phase) { gPhase = std::max(gPhase, phase); }

void NvramResetBootPhase() { gPhase = NvramBootPhase::Firmware; }
