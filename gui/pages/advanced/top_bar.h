// The advanced screen's hot-key buttons. Both builders replace the buttons that exist, and do nothing in the
// stand-alone update tool.
#pragma once

#include "record/gui_window.h"

// Fan page, firmware update, help and search.
void CreateAdvTopBar(GUI_WINDOW* screen);
// Only the first two, for themes that have the others in the header.
void CreateAdvTopBarCompact(GUI_WINDOW* screen);
