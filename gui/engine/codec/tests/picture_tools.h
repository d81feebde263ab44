// Pictures made and checked by programs that are not ours: cjpeg, djpeg and pngcheck.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "record/gui_graphics.h"
#include "tests/harness/scratch_folder.h"

using Bytes = std::vector<uint8_t>;

// What the command writes for this standard input. The test fails when the command does.
inline Bytes RunFilter(const std::string& command, const Bytes& input) {
  const ScratchFolder folder;
  const auto path = folder.Path / "input";
  std::ofstream(path, std::ios::binary) << std::string(input.begin(), input.end());
  FILE* pipe = popen((command + " < '" + path.string() + "'").c_str(), "r");
  Bytes output;
  for (int byte = 0; (byte = fgetc(pipe)) != EOF;) output.push_back(static_cast<uint8_t>(byte));
  EXPECT_EQ(pclose(pipe), 0) << command;
  return output;
}

// Ramps in all three channels, with a checkerboard of brightness to fill the high frequencies.
inline GUI_COLOUR SampleColour(int32_t x, int32_t y) {
  const int32_t light = (x / 5 + y / 3) % 2 * 40;
  return MakeColour(255, light + 2 * (x % 100), light + 200 - 3 * (y % 64), light + (x + y) % 200);
}

// Blocks of saturated primaries and their mixes, with edges that fall inside the coder's 8 x 8 blocks.
inline GUI_COLOUR PrimaryColour(int32_t x, int32_t y) {
  constexpr GUI_COLOUR kColours[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00,
                                     0xFF00FFFF, 0xFFFF00FF, 0xFFFFFFFF, 0xFF000000};
  return kColours[(x / 5 + 3 * (y / 7)) % std::size(kColours)];
}

// Independent noise in every channel of every pixel.
inline GUI_COLOUR NoiseColour(int32_t x, int32_t y) {
  uint32_t hash = static_cast<uint32_t>(x) * 0x9E3779B1U ^ static_cast<uint32_t>(y) * 0x85EBCA77U;
  hash ^= hash >> 15;
  hash *= 0x2C1B3C6DU;
  hash ^= hash >> 12;
  return 0xFF000000 | (hash & 0xFFFFFF);
}

inline Bytes SampleJpeg(GUI_SIZE size, const std::string& options,
                        GUI_COLOUR (*colour)(int32_t, int32_t) = SampleColour) {
  const std::string header = "P6 " + std::to_string(size.Width) + " " + std::to_string(size.Height) + " 255\n";
  Bytes picture(header.begin(), header.end());
  for (int32_t y = 0; y < size.Height; ++y) {
    for (int32_t x = 0; x < size.Width; ++x) {
      const GUI_COLOUR pixel = colour(x, y);
      picture.insert(picture.end(), {RedOf(pixel), GreenOf(pixel), BlueOf(pixel)});
    }
  }
  return RunFilter("cjpeg " + options, picture);
}

// The largest difference in any channel between the bitmap and expected(x, y).
template <typename Expected>
int32_t LargestError(const GUI_BITMAP& bitmap, Expected expected) {
  int32_t largest = 0;
  for (int32_t y = 0; y < bitmap.Height; ++y) {
    for (int32_t x = 0; x < bitmap.Width; ++x) {
      for (const auto channel : {AlphaOf, RedOf, GreenOf, BlueOf}) {
        largest = std::max(largest, std::abs(channel(bitmap.Row(y)[x]) - channel(expected(x, y))));
      }
    }
  }
  return largest;
}
