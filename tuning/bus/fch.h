// The FCH registers that both the clock part and the guard use.
#pragma once

#include <cstdint>

#include "lib/hardware.h"

inline constexpr uint64_t kFchWatchdogControl = 0xFED80B00;
inline constexpr uint64_t kFchWatchdogCount = 0xFED80B04;  // in seconds

// A board that is strapped otherwise takes its base clock from an external generator.
inline bool FchMakesBaseClock() {
  constexpr uint64_t kStrapStatus = 0xFED80E80;
  constexpr uint32_t kInternalGenerator = 1 << 17;
  return (MmioRead32(kStrapStatus) & kInternalGenerator) != 0;
}
