// The button of the full-screen pages: a hot-key button in modern themes, a plain captioned plate in classic ones.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

inline constexpr int32_t kCaptionButtonHeight = 32;  // design pixels

// A height of 0 is the standard one. A caption that is too wide is set in smaller type.
GUI_WINDOW* CreateCaptionImageButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width,
                                     int32_t height, TextRef caption);
