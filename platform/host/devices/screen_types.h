// What can be said about the screen.
#pragma once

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

  Point Centre() const { return {(Area.Left + Area.Right) / 2, (Area.Top + Area.Bottom) / 2}; }
};

struct BltRecord {
  EFI_GRAPHICS_OUTPUT_BLT_OPERATION Operation;
  ScreenArea Area;  // on the screen: written, or for EfiBltVideoToBltBuffer read
};

}  // namespace host
