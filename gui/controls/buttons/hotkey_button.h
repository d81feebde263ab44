// The skinned image button of the hot-key bars, with a key glyph beside its caption.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

// A key image of 0 is none.
GUI_WINDOW* CreateHotkeyButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                               TextRef caption, uint32_t keyImage);
