// The date and time in the desktop's header. A click on it is the command GUI_CMD_HEADER_CLOCK.
#pragma once

#include "record/gui_window.h"

// Replaces the one that exists.
void CreateHeaderClock(GUI_WINDOW* desktop);
