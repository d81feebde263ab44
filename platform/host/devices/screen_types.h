// What can be said about the screen.
#pragma once

#include <algorithm>
#include <string>

#include "lib/debug.h"
#include "uefi/graphics_output.h"

namespace host {

struct Point {
  int X = 0;
  int Y = 0;

  bool operator==(const Point&) const = default;
};

enum class Button { Left, Right };

struct Resolution {
  int Width;
  int Height;

  bool operator==(const Resolution&) const = default;
};

struct ScreenText {
  std::u16string Text;
  ScreenArea Area;
  ScreenArea Letters;   // without blanks at either end
  ScreenArea Visible;   // what its window lets be seen
  uint32_t Colour = 0;  // of its solid letters, 0xFFRRGGBB; 0 when not known

  Point Centre() const { return {(Area.Left + Area.Right) / 2, (Area.Top + Area.Bottom) / 2}; }
  // Of the part that its window lets be seen, which is what a later paint covers.
  Point SeenCentre() const {
    const ScreenArea seen = {std::max(Area.Left, Visible.Left), std::max(Area.Top, Visible.Top),
                             std::min(Area.Right, Visible.Right), std::min(Area.Bottom, Visible.Bottom)};
    if (seen.Right <= seen.Left || seen.Bottom <= seen.Top) return Centre();
    return {(seen.Left + seen.Right) / 2, (seen.Top + seen.Bottom) / 2};
  }
};

struct BltRecord {
  EFI_GRAPHICS_OUTPUT_BLT_OPERATION Operation;
  ScreenArea Area;  // on the screen: written, or for EfiBltVideoToBltBuffer read
};

}  // namespace host
