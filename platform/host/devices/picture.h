// A picture in memory, and its PNG file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "lib/debug.h"

namespace host {

struct Picture {
  static std::optional<Picture> Load(const std::string& file);
  bool Save(const std::string& file) const;

  // 0xRRGGBB.
  uint32_t At(int x, int y) const { return Pixels.at(static_cast<size_t>(y) * Width + x) & 0xFFFFFF; }
  Picture Crop(const ScreenArea& area) const;

  int Width = 0;
  int Height = 0;
  std::vector<uint32_t> Pixels;  // row by row; the top byte means nothing
};

}  // namespace host
