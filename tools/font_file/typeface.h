// Drawing an outline font's characters into the square cells of a font package.
#pragma once

#include <ft2build.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>
#include FT_FREETYPE_H

// Where a typeface sits in a cell of FONT_BASE_CELL pixels. Larger cells scale it.
struct CellLayout {
  int EmSize;
  int Baseline;  // rows above it
};

class Typeface {
 public:
  // `index` picks a face of a collection.
  Typeface(const std::filesystem::path& path, int index, CellLayout layout);

  bool Has(char16_t code) const;

  // In whole pixels of the base cell, and wide enough for the ink.
  int Advance(char16_t code) const;

  // cell x cell bytes of coverage. The ink stays inside the advance, since nothing beyond it is drawn.
  std::vector<uint8_t> Draw(char16_t code, int cell) const;

 private:
  FT_GlyphSlot Load(char16_t code, int scale) const;

  std::unique_ptr<FT_LibraryRec_, decltype(&FT_Done_FreeType)> library_;
  FT_Face face_ = nullptr;  // owned by the library
  CellLayout layout_;
};
