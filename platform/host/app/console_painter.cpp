/*
 * Draws lines of text as a centered grid of fixed-size cells, with FreeType supplying the letter
 * shapes. Each character is rendered once into a cell of coverage values and kept, and painting
 * copies those cells into the cleared frame. The screen is also told the text and area of each
 * line that is not blank.
 */
#include "platform/host/app/console_painter.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <stdexcept>

namespace host {
namespace {

// 80 by 25 cells fit the smallest screen.
constexpr int kCellWidth = 10;
constexpr int kCellHeight = 22;
constexpr int kBaseline = 16;
constexpr int kFontSize = 16;
// Multiplying by this repeats a coverage byte in all three color channels: 0x80 becomes 0x808080.
constexpr uint32_t kGrey = 0x010101;

void PaintCell(Picture& frame, int left, int top, const std::vector<uint8_t>& coverage) {
  // A cell that does not fit completely is left out rather than clipped.
  if (left < 0 || top < 0 || left + kCellWidth > frame.Width || top + kCellHeight > frame.Height) return;
  for (int i = 0; i < kCellWidth * kCellHeight; ++i) {
    frame.Pixels[(top + i / kCellWidth) * frame.Width + left + i % kCellWidth] = coverage[i] * kGrey;
  }
}

}  // namespace

ConsolePainter::ConsolePainter(const std::string& monospacedFontFile) {
  if (FT_Init_FreeType(&library_) != 0 || FT_New_Face(library_, monospacedFontFile.c_str(), 0, &face_) != 0) {
    // A constructor that throws gets no destructor call, so the library is released here.
    // Releasing it also frees its faces.
    FT_Done_FreeType(library_);
    throw std::runtime_error("cannot read the font " + monospacedFontFile);
  }
  FT_Set_Pixel_Sizes(face_, 0, kFontSize);
}

ConsolePainter::~ConsolePainter() { FT_Done_FreeType(library_); }

const std::vector<uint8_t>& ConsolePainter::Glyph(char16_t character) {
  // A new entry starts with zero coverage. If the character cannot be loaded it stays that way,
  // and later calls return the blank cell without trying again.
  const auto [entry, isNew] = glyphs_.try_emplace(character, kCellWidth * kCellHeight);
  if (!isNew || FT_Load_Char(face_, character, FT_LOAD_RENDER) != 0) return entry->second;
  const FT_GlyphSlotRec& glyph = *face_->glyph;
  for (int i = 0; i < kCellWidth * kCellHeight; ++i) {
    const int x = i % kCellWidth - glyph.bitmap_left;
    // Places the bitmap on the baseline: with a top of 12, its first row lands in cell row 16 - 12
    // = 4.
    const int y = i / kCellWidth - kBaseline + glyph.bitmap_top;
    if (x >= 0 && y >= 0 && std::cmp_less(x, glyph.bitmap.width) && std::cmp_less(y, glyph.bitmap.rows)) {
      entry->second[i] = glyph.bitmap.buffer[y * glyph.bitmap.pitch + x];
    }
  }
  return entry->second;
}

void ConsolePainter::Paint(const std::vector<std::u16string>& lines, Screen& screen) {
  Picture& frame = screen.Clear();
  // The first line sets the width for all, so there must be at least one line.
  const int left = (frame.Width - static_cast<int>(lines.front().size()) * kCellWidth) / 2;
  int top = (frame.Height - static_cast<int>(lines.size()) * kCellHeight) / 2;
  for (const std::u16string& line : lines) {
    // For a line of spaces the search gives npos, which plus one is 0, so the text is empty.
    const std::u16string text = line.substr(0, line.find_last_not_of(u' ') + 1);
    int right = left;
    for (const char16_t character : text)
      PaintCell(frame, std::exchange(right, right + kCellWidth), top, Glyph(character));
    if (!text.empty()) screen.TextDrawn(text, ScreenArea{left, top, right, top + kCellHeight});
    top += kCellHeight;
  }
}

}  // namespace host
