// How the text of a memo breaks into lines and columns.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/setup_engine.h"

// Returns the number of parts between separators. Every output is optional; the caller frees the text. A plain memo has
// separator 0, no layout and no columns.
size_t GetControlTextLines(ENGINE_CONTROL_OBJECT* control, char16_t** text, char16_t* separator,
                           const uint32_t** layout, uint32_t* columnCount, uint32_t* lineCount,
                           uint32_t* columnsPerLine);

// How many rows the memo takes.
inline uint32_t MemoLineCount(ENGINE_CONTROL_OBJECT* control) {
  uint32_t lines = 1;
  GetControlTextLines(control, nullptr, nullptr, nullptr, nullptr, &lines, nullptr);
  return lines;
}

// Such a memo is one row of a table, with a part in each cell, rather than a heading and lines.
constexpr bool IsSingleTableRow(char16_t separator, uint32_t columnsPerLine) {
  return separator == kEngineColumnSeparator && columnsPerLine == 1;
}
