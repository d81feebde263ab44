// The running processor's family and model, with their extended parts added in.
#pragma once

#include <cstdint>

#include "lib/hardware.h"

inline uint8_t TuneCpuFamily() {
  const uint32_t signature = Cpuid(1).Eax;
  return static_cast<uint8_t>((signature >> 8 & 0x0F) + (signature >> 20 & 0xFF));
}

inline uint8_t TuneCpuModel() {
  const uint32_t signature = Cpuid(1).Eax;
  return static_cast<uint8_t>((signature >> 4 & 0x0F) | (signature >> 12 & 0xF0));
}

// These families are set in MHz, through copies of their P-states in the system management network.
constexpr bool HasPStateCopies(uint8_t family) { return family == 0x17 || family == 0x19 || family == 0x1A; }
