// A text shown as a table: line feeds part its rows, kHelpMark its columns.
#pragma once

#include <cstddef>

#include "record/gui_window.h"

class MESSAGE_BOX_COLUMN_TABLE {
 public:
  // For a zeroed table. Cuts the text up in place and goes on pointing into it.
  void BuildColumnTextPanel(char16_t* text, const GUI_TEXT_STYLE& font);

  GUI_SIZE Size() const { return {columnX_[kMaxColumns], static_cast<int32_t>(rowCount_) * rowHeight_}; }
  void Paint(GUI_PAINT_CONTEXT& context, GUI_POINT origin) const;

 private:
  static constexpr size_t kMaxRows = 32;
  static constexpr size_t kMaxColumns = 32;

  struct Row {
    char16_t* Cells[kMaxColumns];
    size_t Count;
  };

  Row rows_[kMaxRows];
  size_t rowCount_;
  int32_t rowHeight_;
  int32_t columnX_[kMaxColumns + 1];
};
