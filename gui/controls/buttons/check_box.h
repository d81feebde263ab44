// A button whose value word toggles between 0 and 1.
#pragma once

#include <cstdint>

#include "gui/controls/buttons/push_button.h"
#include "record/gui_window.h"

struct CHECK_BOX_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_CHECK_BOX;

  bool Checked = false;  // at creation
};

GUI_WINDOW* CtlCreateCheckBox(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                              TextRef caption, bool checked);

// Whether a GUI_MSG_KEY is one that toggles a check box.
bool IsToggleKey(const GUI_MESSAGE& message);
