// The fan page's live figures. Each shows one text question and refreshes it on a timer of its own.
#pragma once

#include <cstdint>

#include "record/gui_question.h"
#include "record/gui_window.h"

// Has a large readout ask the engine whether its fan may be a pump. If so, Enter, Space or a click toggle its data
// word, which stands for showing the flow rate in place of the speed.
inline constexpr uint32_t GUI_MSG_FLOW_PROBE = 0xD012C;

// The class is GUI_CLASS_SENSOR_READOUT for a row of a list, or GUI_CLASS_FLOW_READOUT for a large one.
GUI_WINDOW* CreateReadout(uint16_t classId, uint32_t id, GUI_WINDOW* parent, const GUI_RECT& rect, QUESTION_KEY key,
                          uint32_t imageId);
