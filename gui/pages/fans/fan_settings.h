// One fan as the page knows it, and the changes that touch both its form and its curve.
#pragma once

#include <cstdint>

#include "gui/pages/fans/fan_curve.h"
#include "record/gui_question.h"
#include "record/gui_window.h"

struct Fan {
  static Fan OfForm(uint16_t formId);

  QUESTION_KEY Key(uint32_t question) const { return MakeQuestionKey(Page, question); }
  // A FAN_CONTROL_MODE, or another value of the mode question.
  uint32_t Mode() const;

  // `choice` is an option's index, or a number's distance from its minimum. `page` is told of the change.
  void Choose(GUI_WINDOW* page, uint32_t question, uint64_t choice);
  // Leaving manual mode keeps the curve, and coming back restores it.
  void ChooseMode(GUI_WINDOW* page, uint64_t choice, int32_t controlSelector);
  // Takes on the other's mode and curve, but for the option byte.
  void Imitate(GUI_WINDOW* page, const Fan& other) const;

  uint16_t Id;
  uint16_t Page;
  uint16_t QuestionCount;
  FAN_CURVE_MODEL ManualCurve;
};

// What the question would hold after that choice.
uint64_t ValueOfChoice(QUESTION_KEY key, uint64_t choice);
