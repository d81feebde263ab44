// GUI_CLASS_ITEM_CARD: one live reading, or one heading, of the advanced screen's card panel.
#pragma once

#include <cstdint>

#include "record/gui_class.h"
#include "record/gui_question.h"

inline constexpr uint32_t GUI_WND_ITEM_CARD = 0x4800;  // plus the question's index

struct ITEM_CARD_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_ITEM_CARD;

  QUESTION_INFO Question;

  bool IsReading() const { return Question.Kind == QUESTION_KIND_TEXT; }
  bool IsLabel() const { return Question.Kind == QUESTION_KIND_STATIC; }
  bool HasCaption() const;
};
