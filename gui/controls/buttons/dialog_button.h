// The plain button of dialogs.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

// A height of 0 is 30 pixels. Modern themes get a hot-key button without a key instead.
GUI_WINDOW* CtlCreatePushButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                TextRef caption);
