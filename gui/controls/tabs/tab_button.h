// An image button for large icon tabs.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

// It starts hidden. The style GUI_SUB_ID_UNDERLINED_TAB puts the caption on a bar below the icon.
GUI_WINDOW* CtlCreateTabButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                               TextRef caption, uint32_t pressedIcon, uint32_t selectedIcon, uint32_t icon,
                               uint16_t style);
