// The board's RGB lighting: its controller's registers, its effects, and the form that keeps its settings.
#pragma once

#include <cstdint>

inline constexpr uint16_t RGB_COLOR_PORT = 0x0E40;   // 32 bits, 0x00RRGGBB
inline constexpr uint16_t RGB_EFFECT_PORT = 0x0E44;  // 8 bits
inline constexpr uint32_t RGB_COLOR_MASK = 0x00FFFFFF;

enum RGB_EFFECT : uint8_t {
  RGB_EFFECT_STATIC,
  RGB_EFFECT_PULSE,
  RGB_EFFECT_FLASH,
  RGB_EFFECT_DOUBLE_FLASH,
  RGB_EFFECT_CYCLE,
  RGB_EFFECT_WAVE,
  RGB_EFFECT_OFF,
};

inline constexpr uint16_t kLightingFormId = 0x28F0;
