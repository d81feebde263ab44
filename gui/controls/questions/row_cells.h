// The table of text cells that stands between a question row and the engine: renderers fill it, the row paints it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/setup_engine.h"
#include "record/gui_class.h"

inline constexpr int32_t kRowMaxCells = 16;
inline constexpr size_t kRowCellSize = 128;    // characters, of which a text takes at most 126
inline constexpr int32_t kRowColumnUnit = 12;  // design pixels to a column
// A stop that lies beyond the right edge of every row. It closes the layouts whose last cell takes what is left.
inline constexpr uint32_t kRowEdgeStop = 160;

// A cell's flag word. Bits 28-31 hold a GUI_STATEMENT_ATTRIBUTE.
enum ROW_CELL_FLAG : uint32_t {
  ROW_CELL_ATTRIBUTE_MASK = 0xFF,  // the engine's display attribute
  ROW_CELL_FOCUS = 0x100,
  ROW_CELL_MARKED = 0x200,
  ROW_CELL_GRAYED = 0x400,
  ROW_CELL_SELECTED_FIELD = 0x800,
  ROW_CELL_EDITING = 0x1000,
  ROW_CELL_TYPE_MASK = 0x3F0000,
  ROW_CELL_SPLIT_AFTER = 0x400000,  // with ROW_CELL_SPLIT: what follows the first column separator
  ROW_CELL_SPLIT = 0x800000,        // what precedes it
  ROW_CELL_FIRST_LIMIT = 0x1000000,
  ROW_CELL_SECOND_LIMIT = 0x2000000,
  ROW_CELL_LIMIT_MASK = ROW_CELL_FIRST_LIMIT | ROW_CELL_SECOND_LIMIT,
  ROW_CELL_STATEMENT_MASK = 0xF0000000,
};

constexpr uint32_t RowCellTypeBits(ENGINE_CONTROL_TYPE type) { return uint32_t{type} << 16; }
constexpr ENGINE_CONTROL_TYPE RowCellType(uint32_t flags) {
  return static_cast<ENGINE_CONTROL_TYPE>((flags & ROW_CELL_TYPE_MASK) >> 16);
}

using ROW_CELL_TEXT = char16_t[kRowCellSize];

// Also the whole state of a GUI_CLASS_QUESTION_ROW window.
struct QUESTION_ROW_STATE {
  static constexpr uint16_t kClass = GUI_CLASS_QUESTION_ROW;

  int32_t CellCount;
  const uint32_t* Layout;  // CellCount + 1 stops, in columns: cell i spans from stop i to stop i + 1
  int32_t Line;            // which line of a multi-line statement the row shows

  // The row's own; the renderers leave these three alone.
  uint32_t Timer;
  uint32_t ListId;
  uint64_t UserWord;

  uint32_t Flags[kRowMaxCells];
  ROW_CELL_TEXT* Texts;  // kRowMaxCells zeroed texts, which the row provides
  ENGINE_CONTROL_OBJECT* Control;
  bool Changed;
};

// The layout of most rows. The page view moves kRowHintColumnCount stops from kRowFirstHintStop on, so that those cells
// line up under its key hints.
extern constinit uint32_t ROW_LAYOUT_STANDARD[11];
inline constexpr size_t kRowFirstHintStop = 3;
inline constexpr size_t kRowHintColumnCount = 7;

// Both ignore an index outside the cell count and a missing text, and raise Changed only for a real difference.
void PageRowSetCellText(int32_t index, QUESTION_ROW_STATE* cells, const char16_t* text, uint32_t flags);
void GuiSetCellFromEngineString(int32_t index, QUESTION_ROW_STATE* cells, EFI_HII_HANDLE handle, uint16_t stringId,
                                uint32_t flags);
