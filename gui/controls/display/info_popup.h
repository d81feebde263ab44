// A small draggable dialog over the advanced screen, with a title and a text and no buttons of its own.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

inline constexpr uint32_t GUI_WND_INFO_POPUP = 0x8080;

// The caller destroys it. Null without a text.
GUI_WINDOW* CtlShowInfoPopup(const char16_t* text, const char16_t* title);
