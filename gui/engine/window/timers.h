// Window timers. The owner gets GUI_MSG_TIMER at every interval, and must kill its timers when it is destroyed.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

inline constexpr uint32_t GUI_NO_TIMER = 0xFFFFFFFF;

// Returns the timer, or GUI_NO_TIMER when all 256 are taken. With an interval of 0 it rests until it is reset.
uint32_t WndSetTimer(GUI_WINDOW* window, uint32_t milliseconds);
EFI_STATUS WndResetTimer(uint32_t timer, uint32_t milliseconds);
// Timer 0 is the desktop's and cannot be killed, so owners may use 0 to mean that they hold none.
EFI_STATUS WndKillTimer(uint32_t timer);
