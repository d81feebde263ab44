/*
 * Changes a fan's questions and its curve together, since the two share some settings. Each change
 * first stores a choice in the question, then reads the curve, alters it and writes it back.
 * ManualCurve holds the last manual curve across mode changes, and a PointCount of 0 means there
 * is none.
 */
#include "gui/pages/fans/fan_settings.h"

#include "gui/controls/questions/question_value.h"
#include "gui/pages/fans/fan_page.h"

namespace {

void SetChoice(GUI_WINDOW* page, QUESTION_KEY key, uint64_t choice) {
  ScopedQuestionValue value(key);
  // A choice is a row, not a value: for a number that starts at 1, row 2 stores 3. A one-of
  // question stores the row itself.
  value.Current = value.Kind == QUESTION_KIND_NUMERIC ? value.Range.Minimum + choice : choice;
  FormSetQuestionValue(page, &value);
}

template <typename Change>
void RewriteCurve(uint16_t fanId, const Change& change) {
  FAN_CURVE_MODEL model = {};
  // Without a curve that was read there is nothing to write back, so the fan's curve stays as it
  // is.
  if (ReadFanCurve(fanId, &model) != EFI_SUCCESS) return;
  change(model);
  WriteFanCurve(fanId, &model);
}

// Has the fan run on the board's normal curve, which makes a better start for a manual one than any other mode's.
void RunNormally(GUI_WINDOW* page, const Fan& fan) {
  const QUESTION_KEY key = fan.Key(FAN_QUESTION_MODE);
  const ScopedQuestionValue mode(key);
  for (uint64_t choice = 0; choice < mode.Count; ++choice) {
    if (ValueOfChoice(key, choice) != FAN_CONTROL_NORMAL) continue;
    SetChoice(page, key, choice);
    // Changes nothing in the model; the point is to write the curve once more now that the mode is
    // normal.
    RewriteCurve(fan.Id, [](FAN_CURVE_MODEL& /*model*/) {});
    return;
  }
}

}  // namespace

// Answers 0 for a row past the end or another kind of question. For the mode question that is the
// same as FAN_CONTROL_NORMAL.
uint64_t ValueOfChoice(QUESTION_KEY key, uint64_t choice) {
  const ScopedQuestionValue value(key);
  if (value.Kind == QUESTION_KIND_NUMERIC) return value.Range.Minimum + choice;
  return value.Kind == QUESTION_KIND_ONE_OF && choice < value.Count ? value.Options.Values[choice] : 0;
}

Fan Fan::OfForm(uint16_t formId) {
  // The key that is found carries the form's page and, where a question's index would be, the
  // number of questions.
  const uint32_t found = FormFindPageByFormId(formId);
  return {.Id = formId,
          .Page = static_cast<uint16_t>(QuestionKeyPage(found)),
          .QuestionCount = static_cast<uint16_t>(QuestionKeyIndex(found)),
          .ManualCurve = {}};
}

uint32_t Fan::Mode() const {
  const QUESTION_KEY key = Key(FAN_QUESTION_MODE);
  return static_cast<uint32_t>(ValueOfChoice(key, ScopedQuestionValue(key).Current));
}

void Fan::Choose(GUI_WINDOW* page, uint32_t question, uint64_t choice) {
  // The kept curve follows, or the return to manual mode would take the choice back.
  const auto mirror = [this](int32_t FAN_CURVE_MODEL::* field, uint64_t value) {
    ManualCurve.*field = static_cast<int32_t>(value);
    RewriteCurve(Id, [&](FAN_CURVE_MODEL& model) { model.*field = ManualCurve.*field; });
  };
  // First, since the journal would find nothing left to change after the curve's write.
  SetChoice(page, Key(question), choice);
  if (question == FAN_QUESTION_OPTION) mirror(&FAN_CURVE_MODEL::Option, ValueOfChoice(Key(question), choice));
  if (question == FAN_QUESTION_SELECTOR) mirror(&FAN_CURVE_MODEL::ControlSelector, choice);
}

void Fan::ChooseMode(GUI_WINDOW* page, uint64_t choice, int32_t controlSelector) {
  // Read before SetChoice below, which replaces it.
  const uint32_t from = Mode();
  const bool toManual = ValueOfChoice(Key(FAN_QUESTION_MODE), choice) == FAN_CONTROL_MANUAL;
  // Leaving manual mode saves its curve. Going from full speed (3) to manual (2) with nothing
  // saved passes through normal (0) first, to take that curve as a start. From normal mode with
  // nothing saved, the curve already in the record is kept.
  if (from == FAN_CONTROL_MANUAL) {
    ReadFanCurve(Id, &ManualCurve);
  } else if (from != FAN_CONTROL_NORMAL && toManual && ManualCurve.PointCount == 0) {
    RunNormally(page, *this);
    ReadFanCurve(Id, &ManualCurve);
    ManualCurve.ControlSelector = controlSelector;
  }

  SetChoice(page, Key(FAN_QUESTION_MODE), choice);
  RewriteCurve(Id, [&](FAN_CURVE_MODEL& model) {
    model.ControlSelector = controlSelector;
    // Replaces the whole model, including the selector set just above, so a saved curve returns
    // with its own. An empty one must not be copied, as it would wipe out the points.
    if (toManual && ManualCurve.PointCount != 0) model = ManualCurve;
  });
}

void Fan::Imitate(GUI_WINDOW* page, const Fan& other) const {
  FAN_CURVE_MODEL curve = {};
  // The pattern is read before anything is changed, so a failure leaves this fan as it was.
  if (ReadFanCurve(other.Id, &curve) != EFI_SUCCESS) return;
  const uint64_t mode = ScopedQuestionValue(other.Key(FAN_QUESTION_MODE)).Current;
  if (ScopedQuestionValue(Key(FAN_QUESTION_MODE)).Current != mode) SetChoice(page, Key(FAN_QUESTION_MODE), mode);
  RewriteCurve(Id, [&](FAN_CURVE_MODEL& model) {
    // The option's question is not copied from the other fan, so the curve keeps the value that
    // belongs to this one.
    curve.Option = model.Option;
    model = curve;
  });
}
