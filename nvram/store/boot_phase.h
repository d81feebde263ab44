// How far the boot has come, as the variable driver it is linked into has heard. Every rule that depends on the boot's
// progress reads it here. Each driver learns of the phases by its own notices (events in the runtime driver, SMM
// notifications and messages from the runtime driver in SMM); whichever arrives first moves the phase on, and no notice
// moves it back.
#pragma once

#include <cstdint>

enum class NvramBootPhase : uint8_t {
  Firmware,              // only the firmware's own drivers, option ROMs and the setup have run
  PastReadyToBoot,       // boot options and boot applications may be running
  PastExitBootServices,  // the operating system owns the machine: only variables with runtime access are seen
};

NvramBootPhase NvramCurrentBootPhase();

// Moves the phase on to `phase`, or leaves it where it is when it is there already or further.
void NvramEnterBootPhase(NvramBootPhase phase);

inline bool NvramPastReadyToBoot() { return NvramCurrentBootPhase() >= NvramBootPhase::PastReadyToBoot; }
inline bool NvramAtRuntime() { return NvramCurrentBootPhase() >= NvramBootPhase::PastExitBootServices; }

// For a store started again in the same image, as the tests of the bare core do.
void NvramResetBootPhase();
