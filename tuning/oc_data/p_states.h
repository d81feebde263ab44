// The running processor's P-states. Frequencies are in MHz.
#pragma once

#include <cstdint>
#include <optional>

// Nothing on a family whose encoding is not known.
std::optional<uint32_t> ReadP0Frequency();

inline uint32_t TuneOcP0Frequency() { return ReadP0Frequency().value_or(2000); }

// Changes the register itself.
void TuneOcWriteP0Frequency(uint32_t frequency);

// Makes this the frequency of P0 and P1, and the ceiling of the others, in the copies that the power management
// firmware loads the registers from.
void SetPStateCeiling(uint32_t frequency);

void EnterSlowestPState();
