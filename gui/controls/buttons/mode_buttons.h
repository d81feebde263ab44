// The header buttons that switch between the easy and the advanced mode. When the setup has only the advanced mode,
// there is no button that leads to the easy one.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

inline constexpr uint32_t GUI_WND_MODE_BUTTON_EASY = 0xA0002001;
inline constexpr uint32_t GUI_WND_MODE_BUTTON_ADVANCED = 0xA0002002;

// One button of two halves, for the two main screens. A click on either half reports `id`.
GUI_WINDOW* CtlCreateModeSplitButton(GUI_WINDOW* parent, uint32_t id);
// Two separate buttons, for full-screen pages.
void CtlCreateModeButtons(GUI_WINDOW* page);
