/*
 * Checks the colour conversions and the map behind the colour wheel against worked values, without
 * opening any window.
 */
#include <gtest/gtest.h>

#include <memory>

#include "gui/pages/lighting/color_picker.h"

namespace {

TEST(ColourMath, HsvAndArgbConvertOnSixSectorsOf43) {
  // Hue 85 is the last step of the second sector, 43 to 85, so a red of 3 is still left beside the
  // full green.
  const struct {
    HSV Hsv;
    GUI_COLOUR Argb;
  } kCases[] = {
      {{0, 255, 255}, 0xFFFF0000},   {{43, 255, 255}, 0xFFFEFF00}, {{85, 255, 255}, 0xFF03FF00},
      {{170, 255, 255}, 0xFF0009FF}, {{7, 0, 128}, 0xFF808080},    {{200, 0, 0}, 0xFF000000},
  };
  for (const auto& [hsv, argb] : kCases) {
    EXPECT_EQ(HsvToArgb(hsv), argb) << int{hsv.Hue} << " " << int{hsv.Saturation} << " " << int{hsv.Value};
  }
  // No mirror of the table above: pure green reads as hue 85, though 85 gives 03FF00. Alpha is
  // ignored, and a hue below zero wraps: FF00DC lies 37 steps before red, 256 - 37 = 219.
  const struct {
    GUI_COLOUR Argb;
    HSV Hsv;
  } kBack[] = {
      {0xFFFF0000, {0, 255, 255}}, {0xFF00FF00, {85, 255, 255}}, {0xFFFFFF00, {43, 255, 255}},
      {0xFF000000, {0, 0, 0}},     {0x00404040, {0, 0, 64}},     {0xFFFF00DC, {219, 255, 255}},
  };
  for (const auto& [argb, hsv] : kBack) EXPECT_EQ(ArgbToHsv(argb), hsv) << std::hex << argb;
}

TEST(ColourMath, TheWheelRunsCounterClockwiseFromTheRight) {
  const auto map = std::make_unique<COLOR_FIELD_MAP>();
  BuildColorFieldMap(map.get());
  // (x, y) from the centre, y upwards.
  const auto cell = [&](int x, int y) { return map->At(x + 127, 128 - y); };
  // A full turn has 256 steps, so straight up is 64. Saturation is twice the whole part of the
  // distance: (70, 70) is 98.99 away, which gives 196.
  const struct {
    int X, Y;
    uint8_t Hue, Saturation;
  } kCells[] = {
      {0, 0, 0, 0},        {100, 0, 0, 200},  {0, 100, 64, 200},    {-100, 0, 128, 200},
      {0, -100, 192, 200}, {70, 70, 32, 196}, {-50, -50, 160, 140},
  };
  for (const auto& [x, y, hue, saturation] : kCells) {
    EXPECT_EQ(cell(x, y).Valid, kColorFieldInside) << x << "," << y;
    EXPECT_EQ(cell(x, y).Hue, hue) << x << "," << y;
    EXPECT_EQ(cell(x, y).Saturation, saturation) << x << "," << y;
  }
  // At a distance of 128 the saturation would be 256, more than its byte holds, so (0, 128) is
  // already outside.
  for (const auto& [x, y] : {std::pair{100, 100}, {-127, 128}, {128, -127}, {0, 128}})
    EXPECT_EQ(cell(x, y).Valid, 0) << x << "," << y;
}

}  // namespace
