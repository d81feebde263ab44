// The chipset's block of 24 GPIO pins: one bit for each pin in every register.
#pragma once

#include <cstdint>

inline constexpr uint64_t kGpioBlockDirection = 0xFEC40000;  // a set bit makes an output
inline constexpr uint64_t kGpioBlockInput = 0xFEC40004;
inline constexpr uint64_t kGpioBlockOutput = 0xFEC40008;
inline constexpr uint8_t kGpioBlockPinCount = 24;
