// The engine's text lines of this frame and the last, from which the advanced-mode screen learns what to repaint.
#pragma once

#include <cstddef>
#include <cstdint>

struct CONSOLE_LINE_RECORD {
  static constexpr size_t kMaxCells = 16;
  static constexpr size_t kCellLength = 128;

  int32_t CellCount;
  const uint32_t* CellColumns;
  const void* Source;  // only ever compared
  int32_t CellWords[kMaxCells];
  char16_t CellTexts[kMaxCells][kCellLength];
};

// Valid when zero.
class LineCache {
 public:
  // Makes every line of the current frame an empty one with the standard columns.
  void Clear();
  // Invalidates the advanced-mode screen for each run of lines that differ, and starts the next frame.
  void RefreshChangedLines();

 private:
  static constexpr int32_t kLines = 64;

  CONSOLE_LINE_RECORD current_[kLines];
  CONSOLE_LINE_RECORD previous_[kLines];
};
