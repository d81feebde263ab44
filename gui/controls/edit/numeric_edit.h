// An edit box for a fixed-point number within a range. The value word is the number times 10 to the power of its
// decimals. Enter, Page Up, Page Down and leaving the field commit, and report GUI_MSG_NOTIFY_ENTER.
#pragma once

#include <cstdint>

#include "gui/controls/edit/edit_box.h"
#include "record/gui_window.h"

struct NUMERIC_EDIT_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_NUMERIC_EDIT;

  int64_t Minimum = 0;
  int64_t Maximum = 0;
  bool Editing = false;  // the text is what the user typed, not the value
  int64_t Step = 0;
  int64_t Decimals = 0;
};

GUI_WINDOW* CtlCreateNumericEdit(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                 int64_t value, int64_t minimum, int64_t maximum, int64_t step, int64_t decimals);
