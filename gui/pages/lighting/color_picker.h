// The colour picker of the lighting page: the colour arithmetic on an 8-bit hue circle, and the windows that pick.
//
// An HSV triple travels as one value word: hue in bits 0-7, saturation in bits 8-15, value (brightness) in 16-23.
#pragma once

#include <cstdint>

#include "record/gui_graphics.h"
#include "record/gui_window.h"

enum GUI_RGB_PAGE_WINDOW : uint32_t {
  GUI_WND_RGB_COLOR_FIELD = 0x12000100,
  GUI_WND_RGB_EFFECTS = 0x12000200,
  GUI_WND_RGB_CURRENT = 0x12000300,    // the stored colour
  GUI_WND_RGB_NEW = 0x12000301,        // the colour being chosen
  GUI_WND_RGB_VALUE_BOX = 0x12000400,  // three, red to blue; the page keeps them current when a layout has them
  GUI_WND_RGB_BRIGHTNESS = 0x12000500,
  GUI_WND_RGB_SWATCH = 0x12000600,  // plus the preset's index
  GUI_WND_RGB_PREVIEW = 0x12000700,
  GUI_WND_RGB_SLIDER_KNOB = 0x12010001,
};
inline constexpr uint32_t kRgbValueBoxCount = 3;

struct HSV {
  uint8_t Hue, Saturation, Value;

  constexpr uint32_t Word() const { return Hue | Saturation << 8 | Value << 16; }
  static constexpr HSV Of(uint64_t word) {
    return {static_cast<uint8_t>(word), static_cast<uint8_t>(word >> 8), static_cast<uint8_t>(word >> 16)};
  }
  constexpr bool operator==(const HSV&) const = default;
};

GUI_COLOUR HsvToArgb(uint8_t hue, uint8_t saturation, uint8_t value);  // opaque
inline GUI_COLOUR HsvToArgb(HSV hsv) { return HsvToArgb(hsv.Hue, hsv.Saturation, hsv.Value); }
void ArgbToHsv(HSV* hsv, GUI_COLOUR colour);
inline HSV ArgbToHsv(GUI_COLOUR colour) {
  HSV hsv;
  ArgbToHsv(&hsv, colour);
  return hsv;
}

// The colour wheel: the hue and saturation of every pixel of the square field, computed once.
inline constexpr int32_t kColorFieldSide = 256;

struct COLOR_FIELD_CELL {
  uint8_t Hue;
  uint8_t Saturation;
  uint8_t Valid;  // kColorFieldInside within the wheel, 0 in the corners
};
static_assert(sizeof(COLOR_FIELD_CELL) == 3);
inline constexpr uint8_t kColorFieldInside = 0xFF;

struct COLOR_FIELD_MAP {
  COLOR_FIELD_CELL Cells[kColorFieldSide * kColorFieldSide];  // rows from the top

  const COLOR_FIELD_CELL& At(int32_t column, int32_t row) const { return Cells[row * kColorFieldSide + column]; }
};
static_assert(sizeof(COLOR_FIELD_MAP) == 196'608);

// Expects a zeroed map; the corners stay untouched.
void BuildColorFieldMap(COLOR_FIELD_MAP* map);

// Makes the triple under a point of the field, at the given brightness, the field's value, and tells its parent. A
// point outside the wheel or the field changes nothing.
void PickFieldColor(GUI_WINDOW* field, int32_t column, int32_t row, int32_t value);
