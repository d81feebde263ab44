// Colours on a hue circle of 256 steps: six sectors of 43, and the wheel that lays them out by angle and distance.
#include <algorithm>
#include <cstdlib>

#include "gui/pages/lighting/color_picker.h"

namespace {

// 256 / 6 rounded up, which leaves the last sector short: it runs from 215 to 255, 41 steps
// instead of 43.
constexpr uint32_t kHueSector = 43;
constexpr int32_t kWheelRadius = kColorFieldSide / 2;
constexpr int32_t kHueOctant = 32;  // 45 degrees
constexpr uint32_t kArctangentShift = 10;

// atan(i / 128) in units of pi / 131072, for i = 0 ... 128. Shifted right by kArctangentShift it is in hue steps.
constexpr uint16_t kArctangent[129] = {
    0,     326,   652,   978,   1303,  1629,  1954,  2279,  2604,  2929,  3253,  3577,  3900,  4223,  4545,
    4867,  5188,  5509,  5829,  6148,  6467,  6784,  7101,  7418,  7733,  8047,  8361,  8673,  8985,  9296,
    9605,  9914,  10221, 10527, 10832, 11136, 11439, 11740, 12040, 12339, 12637, 12933, 13228, 13522, 13814,
    14105, 14394, 14682, 14968, 15253, 15537, 15819, 16100, 16379, 16656, 16932, 17206, 17479, 17750, 18020,
    18288, 18554, 18819, 19083, 19344, 19604, 19862, 20119, 20374, 20627, 20879, 21129, 21378, 21624, 21870,
    22113, 22355, 22595, 22834, 23070, 23306, 23539, 23771, 24001, 24230, 24457, 24682, 24906, 25128, 25349,
    25568, 25785, 26001, 26215, 26427, 26638, 26848, 27056, 27262, 27467, 27670, 27871, 28072, 28270, 28467,
    28663, 28857, 29050, 29241, 29430, 29619, 29805, 29991, 30175, 30357, 30538, 30718, 30896, 31073, 31248,
    31423, 31595, 31767, 31937, 32106, 32273, 32439, 32604, 32768,
};
constexpr int32_t kArctangentSteps = 128;

constexpr GUI_COLOUR Opaque(uint32_t red, uint32_t green, uint32_t blue) { return MakeColour(0xFF, red, green, blue); }

// Rounds down, by counting up from 0. The largest sum the map builder passes is 128 * 128 * 2,
// which ends at 181.
int32_t IntegerSquareRoot(int32_t n) {
  int32_t root = 0;
  while ((root + 1) * (root + 1) <= n) ++root;
  return root;
}

// Counter-clockwise from the +x axis, in 256 steps a turn.
uint8_t HueAt(int32_t x, int32_t y) {
  // The axes are answered directly, so both a and b are non-zero below. The centre gets hue 0.
  if (x == 0) return y == 0 ? 0 : y > 0 ? 64 : 192;
  if (y == 0) return x > 0 ? 0 : 128;
  // Folds the point into the first octant and counts the octants skipped: four for the lower half,
  // two for a quarter turn. For (-30, 40) the quarter turn gives a = 40, b = 30; entry 30 * 128 /
  // 40 = 96 holds 26848, which is 26 steps, so the hue is 2 * 32 + 26 = 90.
  int32_t octant = y < 0 ? 4 : 0;
  int32_t a = y >= 0 ? x : -x;
  int32_t b = std::abs(y);
  if (a <= 0) {
    octant += 2;
    const int32_t turned = -a;
    a = b;
    b = turned;
  }
  int32_t numerator = b;
  int32_t denominator = a;
  // Above 45 degrees this uses atan(b / a) = 45 degrees + atan((b - a) / (a + b)), which keeps the
  // ratio below 1 and the index inside the table.
  if (a <= b) {
    octant += 1;
    numerator = b - a;
    denominator = a + b;
  }
  const int32_t angle = kArctangent[numerator * kArctangentSteps / denominator] >> kArctangentShift;
  return static_cast<uint8_t>(octant * kHueOctant + angle);
}

}  // namespace

GUI_COLOUR HsvToArgb(uint8_t hue, uint8_t saturation, uint8_t value) {
  const uint32_t s = saturation;
  const uint32_t v = value;
  // Greys need their own path: the shifts divide by 256, not 255, so p would come out one below v
  // and tint them.
  if (s == 0) return Opaque(v, v, v);
  const uint32_t sector = hue / kHueSector;
  // At most 42, so f * 6 stays within 252 and the unsigned 255 - f * 6 cannot wrap.
  const uint32_t f = hue - kHueSector * sector;
  const uint32_t p = ((255 - s) * v) >> 8;
  const uint32_t q = ((255 - ((f * 6 * s) >> 8)) * v) >> 8;
  const uint32_t t = ((255 - (((255 - f * 6) * s) >> 8)) * v) >> 8;
  switch (sector) {
    case 0: return Opaque(v, t, p);
    case 1: return Opaque(q, v, p);
    case 2: return Opaque(p, v, t);
    case 3: return Opaque(p, q, v);
    case 4: return Opaque(t, p, v);
    default: return Opaque(v, p, q);
  }
}

void ArgbToHsv(HSV* hsv, GUI_COLOUR colour) {
  const int32_t r = RedOf(colour);
  const int32_t g = GreenOf(colour);
  const int32_t b = BlueOf(colour);
  const int32_t v = std::max({r, g, b});
  *hsv = {.Hue = 0, .Saturation = 0, .Value = static_cast<uint8_t>(v)};
  if (v == 0) return;
  // Any difference gives a saturation of at least 1, so past the next test d is not zero and can
  // divide.
  const int32_t d = v - std::min({r, g, b});
  hsv->Saturation = static_cast<uint8_t>(255 * d / v);
  if (hsv->Saturation == 0) return;
  int32_t hue = 0;
  if (v == r) {
    hue = (g - b) * static_cast<int32_t>(kHueSector) / d;
  } else if (v == g) {
    hue = (b - r) * static_cast<int32_t>(kHueSector) / d + 85;
  } else {
    hue = (r - g) * static_cast<int32_t>(kHueSector) / d - 85;
  }
  // Red with more blue than green comes out negative and wraps: (255, 0, 128) gives -21, stored as
  // 235. Pure blue gives -85, stored as 171.
  hsv->Hue = static_cast<uint8_t>(hue);  // modulo 256
}

void BuildColorFieldMap(COLOR_FIELD_MAP* map) {
  for (int32_t row = 0; row < kColorFieldSide; ++row) {
    // Up is positive, so the centre lies at column 127, row 128.
    const int32_t y = kWheelRadius - row;
    for (int32_t column = 0; column < kColorFieldSide; ++column) {
      const int32_t x = column - (kWheelRadius - 1);
      const int32_t radius = IntegerSquareRoot(x * x + y * y);
      // Radius 127 is the last one kept; at 128 the doubled saturation would no longer fit its
      // byte.
      if (radius >= kWheelRadius) continue;
      map->Cells[row * kColorFieldSide + column] = {
          .Hue = HueAt(x, y), .Saturation = static_cast<uint8_t>(2 * radius), .Valid = kColorFieldInside};
    }
  }
}
