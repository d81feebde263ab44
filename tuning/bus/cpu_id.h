// The running processor's family and model, with their extended parts added in.
#pragma once

#include <cstdint>

#include "lib/hardware.h"

namespace cpu_signature {

inline constexpr unsigned kBaseModelShift = 4;
inline constexpr unsigned kBaseFamilyShift = 8;
inline constexpr unsigned kExtendedModelShift = 16;
inline constexpr unsigned kExtendedFamilyShift = 20;
inline constexpr unsigned kNibbleBits = 4;
inline constexpr uint32_t kNibble = 0x0F;
inline constexpr uint32_t kExtendedFamilyBits = 0xFF;

}  // namespace cpu_signature

inline uint8_t TuneCpuFamily() {
  using namespace cpu_signature;
  const uint32_t signature = Cpuid(CPUID_VERSION_INFO).Eax;
  return static_cast<uint8_t>((signature >> kBaseFamilyShift & kNibble) +
                              (signature >> kExtendedFamilyShift & kExtendedFamilyBits));
}

// The extended model is the high nibble.
inline uint8_t TuneCpuModel() {
  using namespace cpu_signature;
  const uint32_t signature = Cpuid(CPUID_VERSION_INFO).Eax;
  const uint32_t baseModel = signature >> kBaseModelShift & kNibble;
  const uint32_t extendedModel = signature >> kExtendedModelShift & kNibble;
  return static_cast<uint8_t>(extendedModel << kNibbleBits | baseModel);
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
