// GUI_CLASS_QUESTION_ROW: one line of a page list. It shows one of the engine's controls and hands keys to it. Its
// state is a QUESTION_ROW_STATE, whose control turns null when the engine releases it before the list is rebuilt.
#pragma once

#include <cstdint>

#include "record/gui_message.h"
#include "record/gui_window.h"

inline constexpr uint32_t GUI_WND_QUESTION_ROW = 0x73218000;
inline constexpr int32_t kQuestionRowHeight = 32;  // design pixels

constexpr uint32_t QuestionRowId(uint32_t controlIndex, uint32_t line) {
  return GUI_WND_QUESTION_ROW + controlIndex + 256 * line;
}

// The row's colours and images are kept in its style words, where a theme can replace them.
void SetQuestionRowPalette(GUI_WINDOW& row);
void PaintQuestionRow(const GUI_MESSAGE& message);
