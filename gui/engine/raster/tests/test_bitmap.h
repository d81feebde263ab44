// A bitmap that a test owns, and that can be written and compared as a small drawing.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "record/gui_graphics.h"

using Drawing = std::vector<std::string>;

class TestBitmap {
 public:
  TestBitmap(int32_t width, int32_t height, GUI_COLOUR colour = 0)
      : pixels_(static_cast<size_t>(width) * height, colour), bitmap_{width, height, pixels_.data()} {}

  // A dot is transparent; any other character is an opaque colour of its own.
  explicit TestBitmap(const Drawing& rows)
      : TestBitmap(static_cast<int32_t>(rows[0].size()), static_cast<int32_t>(rows.size())) {
    auto pixel = pixels_.begin();
    for (const std::string& row : rows) pixel = std::ranges::transform(row, pixel, Ink).out;
  }

  TestBitmap(const TestBitmap&) = delete;
  TestBitmap& operator=(const TestBitmap&) = delete;

  static constexpr GUI_COLOUR Ink(char name) { return name == '.' ? 0 : GUI_COLOUR_BLACK | name; }

  operator GUI_BITMAP*() { return &bitmap_; }
  GUI_BITMAP* operator->() { return &bitmap_; }
  std::vector<GUI_COLOUR>& Pixels() { return pixels_; }
  GUI_COLOUR At(int32_t x, int32_t y) const { return bitmap_.Row(y)[x]; }

 private:
  std::vector<GUI_COLOUR> pixels_;
  GUI_BITMAP bitmap_;
};

// A colour that no character stands for shows as a question mark.
inline Drawing DrawingOf(const GUI_BITMAP* bitmap) {
  Drawing rows(bitmap->Height);
  for (int32_t y = 0; y < bitmap->Height; ++y) {
    for (int32_t x = 0; x < bitmap->Width; ++x) {
      const GUI_COLOUR pixel = bitmap->Row(y)[x];
      const auto name = static_cast<char>(pixel == 0 ? '.' : pixel & 0x7F);
      rows[y] += name > ' ' && TestBitmap::Ink(name) == pixel ? name : '?';
    }
  }
  return rows;
}
