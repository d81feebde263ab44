// The small floating window that shows the hint of the window under the pointer.
#pragma once

#include <cstdint>

#include "record/gui_graphics.h"

// Near a screen position, in place of any other hint. A short first line becomes the title.
void CtlShowHintPopup(int32_t x, int32_t y, TextRef hint);
