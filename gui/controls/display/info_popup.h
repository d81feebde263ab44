// A small draggable text over the advanced screen, sized and centred like a dialog. It has no buttons.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

inline constexpr uint32_t GUI_WND_INFO_POPUP = 0x8080;

// The caller destroys it. Null without a text.
GUI_WINDOW* CtlShowInfoPopup(const char16_t* text, const char16_t* title);
