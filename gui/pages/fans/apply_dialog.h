// "Apply to ...": the dialog in which the user ticks the fans that are to be like the current one.
#pragma once

#include <cstdint>
#include <span>

#include "record/gui_window.h"

// On "Ok" the page gets GUI_MSG_FAN_APPLY_TO. A fan whose bit is set in `leftOut` is not offered.
void RunFanApplyDialog(GUI_WINDOW* page, std::span<const TextRef> fanTitles, uint16_t leftOut);
