// The floating "Back" button, which keeps itself centred in the rectangle that the theme gives it.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

GUI_WINDOW* CtlCreateBackButton(uint32_t id, GUI_WINDOW* parent);
