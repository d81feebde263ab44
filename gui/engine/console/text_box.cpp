#include "gui/engine/console/text_box.h"

#include <string_view>

#include "gui/engine/util/memory.h"

namespace {

constexpr std::u16string_view kTopLeftCorners = u"┌╒╓╔";
constexpr std::u16string_view kTopRightCorners = u"┐╕╖╗";
constexpr std::u16string_view kBottomLeftCorners = u"└╘╙╚";
constexpr std::u16string_view kSingleLines = u"─│┌┐└┘├┤┬┴┼";

// Cells that were never written hold 0.
bool IsBlank(char16_t cell) { return cell == u' ' || cell == 0; }

std::optional<TEXT_BOX> BoxFromCorner(const TEXT_SCREEN& screen, int32_t left, int32_t top) {
  int32_t right = left + 1;
  while (right < kConsoleColumns && !kTopRightCorners.contains(screen.At(right, top))) ++right;
  int32_t bottom = kConsoleRows - 1;
  while (bottom > top && !kBottomLeftCorners.contains(screen.At(left, bottom))) --bottom;
  if (right == kConsoleColumns || bottom == top) return std::nullopt;
  return TEXT_BOX{left, top, right, bottom};
}

}  // namespace

bool IsBoxDrawing(char16_t character) {
  return (character >= u'═' && character <= u'╬') || kSingleLines.contains(character);
}

std::optional<TEXT_BOX> ConsoleFindTextBox(const TEXT_SCREEN& screen) {
  for (int32_t row = 0; row < kConsoleRows; ++row) {
    for (int32_t column = 0; column < kConsoleColumns; ++column) {
      if (!kTopLeftCorners.contains(screen.At(column, row))) continue;
      if (const auto box = BoxFromCorner(screen, column, row)) return box;
    }
  }
  return std::nullopt;
}

char16_t* ReadTextBox(const TEXT_SCREEN& screen, const TEXT_BOX& box) {
  char16_t* text = nullptr;
  const int32_t capacity = (box.Bottom - box.Top) * (box.Right - box.Left);
  if (IsError(UtilAllocZeroed(&text, capacity * sizeof(char16_t)))) return nullptr;

  char16_t* next = text;
  for (int32_t row = box.Top + 1; row < box.Bottom; ++row) {
    int32_t first = box.Left + 1;
    int32_t end = box.Right;
    while (first < end && IsBlank(screen.At(first, row))) ++first;
    while (first < end && IsBlank(screen.At(end - 1, row))) --end;

    if (row != box.Top + 1) *next++ = u'\n';
    for (int32_t column = first; column < end; ++column) {
      *next++ = IsBlank(screen.At(column, row)) ? u' ' : screen.At(column, row);
    }
  }
  return text;
}
