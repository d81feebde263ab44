// A check box drawn as an on/off switch: the editor of a question with two options.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

GUI_WINDOW* CtlCreateQuestionSwitch(uint32_t id, GUI_WINDOW* parent, const GUI_RECT& bounds, TextRef caption, bool on);
