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

inline constexpr uint8_t kCpuFamily17 = 0x17;
inline constexpr uint8_t kCpuFamily19 = 0x19;
inline constexpr uint8_t kCpuFamily1A = 0x1A;

// The families whose clocks and P-states this driver knows how to change.
constexpr bool IsKnownFamily(uint8_t family) {
  return family == kCpuFamily17 || family == kCpuFamily19 || family == kCpuFamily1A;
}

// All of them are set in MHz, through copies of their P-states in the system management network.
constexpr bool HasPStateCopies(uint8_t family) { return IsKnownFamily(family); }
