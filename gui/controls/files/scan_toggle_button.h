// The button that switches between the file browser (value 0) and the scan (value 1). Each change of its value changes
// its caption and reaches the parent as GUI_MSG_NOTIFY_SELECTION.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

struct SCAN_TOGGLE_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_SCAN_TOGGLE_BUTTON;

  TextRef Captions[2];  // by value
};

// Turns an image button into one. Null is ignored.
void CtlMakeScanToggle(GUI_WINDOW* button, TextRef whileBrowsing, TextRef whileScanning);
