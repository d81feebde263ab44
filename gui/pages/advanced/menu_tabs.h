// The advanced screen's row of tab buttons, with themes up to 30.
#pragma once

#include <cstdint>
#include <span>

#include "record/gui_window.h"

// Replaces any that exist. They stay hidden until the desktop shows the screen's children.
void CreateAdvMenuTabs(GUI_WINDOW* screen, std::span<const uint16_t> titles, uint32_t current);
void CheckAdvMenuTab(GUI_WINDOW* screen, uint32_t count, uint32_t current);
// After a change of resolution.
void RefontAdvMenuTabs(GUI_WINDOW* screen, uint32_t count);
