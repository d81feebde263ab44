// One question of the setup engine as a line: its prompt and, from the prompt column on, an editor that suits its kind.
//
// The parent gets GUI_MSG_NOTIFY_SUBMENU (P1 page index, P2 form id), GUI_MSG_NOTIFY_FOCUS and, from a full-width
// option question, GUI_MSG_NOTIFY_SELECTION (P2 option index, P3 key).
#pragma once

#include <cstdint>

#include "record/gui_question.h"
#include "record/gui_window.h"

inline constexpr uint32_t GUI_WND_QUESTION_EDITOR = 0x99887766;

enum GUI_QUESTION_MESSAGE : uint32_t {
  GUI_MSG_QUESTION_SET_CHANGE_HOOK = 0x19500,  // P1 QUESTION_CHANGE_ROUTINE, P2 its context
  GUI_MSG_QUESTION_FILL_EDITOR = 0x19501,      // the editor takes the whole control, and the prompt is not painted
};

// Called after each change of the value. What it answers is for those who call it directly; the control goes on.
using QUESTION_CHANGE_ROUTINE = EFI_STATUS (*)(QUESTION_KEY key, uint64_t context);

// How a one-of or a check box is edited.
enum QUESTION_EDITOR_STYLE : uint16_t {
  QUESTION_EDITOR_BY_KIND = 0,     // a switch for two options, a drop-down for up to four, else a button
  QUESTION_EDITOR_DROP_DOWN = 1,   // even for two options
  QUESTION_EDITOR_BUTTON = 2,      // even for few options
  QUESTION_EDITOR_FULL_WIDTH = 3,  // a button that carries the prompt
};

// The low 16 bits of `flags` are a QUESTION_EDITOR_STYLE.
GUI_WINDOW* CtlCreateQuestionControl(uint32_t id, GUI_WINDOW* parent, QUESTION_KEY key, int32_t x, int32_t y,
                                     int32_t width, int32_t height, int32_t promptColumn, uint32_t flags);

QUESTION_KEY QuestionControlKey(GUI_WINDOW& control);
