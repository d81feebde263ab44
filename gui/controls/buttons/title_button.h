// The tab-shaped titles of pages.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

inline constexpr uint32_t GUI_WND_PAGE_TITLE = 0x1100000;

GUI_WINDOW* CtlCreateTitleButton(GUI_WINDOW* parent, int32_t x, int32_t bottom, TextRef caption);
// One that takes no input, at the theme's place for it.
GUI_WINDOW* CtlCreatePageTitleLabel(GUI_WINDOW* parent, TextRef caption);
