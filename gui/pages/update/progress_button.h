// The update page's picture with a progress track, which is also the button that starts the write.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

enum GUI_PROGRESS_BUTTON_MESSAGE : uint32_t {
  GUI_MSG_PROGBTN_SET_MODE = 0x12001,  // P1 ProgressMode; empties the track
  GUI_MSG_PROGBTN_GET_MODE = 0x12002,
  GUI_MSG_PROGBTN_SET_VALUE = 0x12005,  // P1 percent
};

enum class ProgressMode : uint32_t { Idle = 0, Start = 1, Progress = 2 };

// Hidden, in the middle of `area`.
GUI_WINDOW* CreateUpdateProgressButton(uint32_t id, GUI_WINDOW* parent, const GUI_RECT& area, TextRef caption);
