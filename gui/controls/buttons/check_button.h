// GUI_CLASS_CHECK_BUTTON is a caption button with a small cross, which GUI_MSG_BUTTON_SET_ALT_CLICK shows or hides.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

inline constexpr uint32_t GUI_WND_CHECK_GLYPH = 0x1587;
// P2 of the button's GUI_MSG_NOTIFY_CLICKED when it was the cross that was clicked.
inline constexpr uint32_t GUI_CLICKED_CHECK_GLYPH = 0x9999;
