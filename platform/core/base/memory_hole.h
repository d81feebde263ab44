// Where DRAM ends below 4 GB. The stand-in platform keeps that choice in a CMOS byte, in units of 16 MB.
#pragma once

#include "lib/hardware.h"
#include "protocol/amd_fabric.h"

inline constexpr uint8_t kHoleBaseCmosIndex = 0xE0;
inline constexpr uint64_t kDefaultHoleBase = 0xC0000000;
inline constexpr uint64_t kLowestHoleBase = 0x80000000;

inline uint64_t ConfiguredHoleBase() {
  const uint64_t stored = uint64_t{CmosRead(CmosPorts::Extended, kHoleBaseCmosIndex)} << AMD_HOLE_BASE_SHIFT;
  return stored >= kLowestHoleBase && stored < kDefaultHoleBase ? stored : kDefaultHoleBase;
}
