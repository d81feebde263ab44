// The focus, and how Tab and the arrow keys move it.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

GUI_WINDOW* WndGetFocus();
// Focuses the window or the first one in it that can take keys; null starts at the modal window, else the desktop.
// Returns 0 when the focus moved.
GUI_RESULT WndSetFocus(GUI_WINDOW* window);

// What Tab cycles through: the modal window, else the current page, else the desktop.
GUI_WINDOW* WndTabRoot();
GUI_RESULT WndMoveFocusByTab(GUI_WINDOW* window, bool backwards);
// `direction` is an arrow's GUI_KEY. Returns 0 when the focus moved.
GUI_RESULT WndMoveFocusByArrow(GUI_WINDOW* window, uint32_t direction);

// The default handling of GUI_MSG_ASSIGN_TAB_ORDER, GUI_MSG_TAB_CANDIDATE and GUI_MSG_NAV_CANDIDATE.
void WndAssignTabOrder(GUI_MESSAGE* message);
void WndRateTabCandidate(GUI_MESSAGE* message);
void WndRateNavCandidate(GUI_MESSAGE* message);

// The length of the vector (a, b), rounded down.
uint32_t UtilIntHypot(int32_t a, int32_t b);
