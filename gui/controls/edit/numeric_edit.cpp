#include "gui/controls/edit/numeric_edit.h"

#include <algorithm>

#include "gui/engine/text/text.h"
#include "gui/engine/util/memory.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"

namespace {

constexpr int32_t kTextSize = 8;
constexpr int64_t kMaxDecimals = 9;

// Digits beyond the decimals are dropped. The field's seven characters cannot overflow.
int64_t ParseFixedPoint(const char16_t* text, int64_t decimals) {
  while (*text == u' ') ++text;
  const bool negative = *text == u'-';
  if (negative) ++text;
  int64_t magnitude = 0;
  for (; UtilIsDigit(*text); ++text) magnitude = magnitude * 10 + (*text - u'0');

  const char16_t* point = UtilStrChr(text, u'.');
  const char16_t* fraction = point != nullptr ? point + 1 : u"";
  for (int64_t place = 0; place < std::min(decimals, kMaxDecimals); ++place) {
    magnitude = magnitude * 10 + (UtilIsDigit(*fraction) ? *fraction++ - u'0' : 0);
  }
  return negative ? -magnitude : magnitude;
}

class NumericEdit : public WindowWith<NUMERIC_EDIT_DATA> {
 public:
  explicit NumericEdit(GUI_WINDOW& window) : WindowWith(window), edit_(StateOf<EDIT_DATA>(window)) {}

  void Destroy() {
    UtilFreeAndClear(&edit_.Text);
    edit_.MaxLength = 0;
  }

  void ShowValue() {
    char digits[kFixedPointTextSize] = {};
    if (Value() >= state_.Minimum && Value() <= state_.Maximum) {
      UtilFormatFixedPoint(digits, window_.Value.Int(), static_cast<uint32_t>(state_.Decimals));
    }
    char16_t text[kFixedPointTextSize];
    UtilAsciiToStr(text, digits, kFixedPointTextSize);
    WndSetText(&window_, text);
    Send(GUI_MSG_EDIT_SET_CARET_INDEX, 0);
    state_.Editing = false;
  }

  void EndEditing() { state_.Editing = false; }

  void CommitLater() const {
    if (state_.Editing) Post(GUI_MSG_KEY, GUI_KEY_ENTER);
  }

  GUI_RESULT Key(GUI_MESSAGE& message) {
    if (edit_.Text != nullptr) message.Result = HandleKey(message.P1, message.P2);
    WndCallBaseClass(GUI_CLASS_EDIT, &message);
    return GUI_RESULT_HANDLED;
  }

 private:
  int64_t Value() const { return window_.Value.As<int64_t>(); }

  GUI_RESULT HandleKey(uint64_t key, uint64_t modifiers) {
    switch (key) {
      case GUI_KEY_BACKSPACE:
      case GUI_KEY_DELETE:
        if (EditHandleKey(window_, key, modifiers) != 0) return GUI_RESULT_NOT_ANSWERED;
        state_.Editing = true;
        return 0;
      case GUI_KEY_ENTER:
        if (state_.Editing) NumericEditCommit(ParseFixedPoint(edit_.Text, state_.Decimals));
        return 0;
      // What is shown counts only if typing keeps it: "1.50" shown and ".5" typed is 0.50.
      case u'-':
        if (edit_.SignAllowed && edit_.CaretIndex == 0 && (TypingReplacesText() || edit_.Text[0] != u'-')) Type(u'-');
        return 0;
      case u'.':
        if (edit_.PointAllowed && (TypingReplacesText() || UtilStrChr(edit_.Text, u'.') == nullptr)) Type(u'.');
        return 0;
      case GUI_KEY_PAGE_UP: StepBy(state_.Step); return 0;
      case GUI_KEY_PAGE_DOWN: StepBy(-state_.Step); return 0;
      case GUI_KEY_ESCAPE:
        if (!state_.Editing) break;
        Post(GUI_MSG_VALUE_CHANGED, window_.Value);
        return 0;
      default: break;
    }
    if (!UtilIsDigit(GuiKeyCharacter(key))) return EditHandleKey(window_, key, modifiers);
    Type(GuiKeyCharacter(key));
    return 0;
  }

  // The first character replaces the whole number, unless the user has moved the caret into it.
  bool TypingReplacesText() const { return !state_.Editing && edit_.CaretIndex == 0; }

  void Type(char16_t character) {
    if (TypingReplacesText()) WndSetText(&window_, u"");
    EditInsertChar(window_, character);
    state_.Editing = true;
  }

  void StepBy(int64_t step) {
    int64_t value = 0;
    if (__builtin_add_overflow(Value(), step, &value)) value = step > 0 ? state_.Maximum : state_.Minimum;
    NumericEditCommit(value);
  }

  void NumericEditCommit(int64_t value) {
    value = value < state_.Minimum ? state_.Minimum : std::min(value, state_.Maximum);
    // Without a change there is no message to replace what was typed.
    if (WndSetValue(&window_, value).As<int64_t>() == value) ShowValue();
    NotifyParent(GUI_MSG_NOTIFY_ENTER);
  }

  EDIT_DATA& edit_;
};

GUI_RESULT NumericEditProc(GUI_MESSAGE& message) {
  NumericEdit edit(*message.Target);
  switch (message.Id) {
    case GUI_MSG_DESTROY: edit.Destroy(); break;
    case GUI_MSG_VALUE_CHANGED: edit.ShowValue(); break;
    case GUI_MSG_QUERY_FOCUS: edit.EndEditing(); break;
    case GUI_MSG_CLEAR_FOCUS_MARKS: edit.CommitLater(); break;
    case GUI_MSG_KEY: return edit.Key(message);
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kNumericEditClass = DefineClass<NUMERIC_EDIT_DATA, GUI_CLASS_EDIT>(NumericEditProc);

GUI_WINDOW* CtlCreateNumericEdit(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                 int64_t value, int64_t minimum, int64_t maximum, int64_t step, int64_t decimals) {
  char16_t* text = nullptr;
  UtilAllocZeroed(&text, kTextSize * sizeof(char16_t));
  GUI_WINDOW* window = CtlCreateEditBox(id, parent, x, y, width, height, text, kTextSize);
  if (window == nullptr) {
    UtilFreeAndClear(&text);
    return nullptr;
  }
  window->SetFlags(GUI_FLAG_KEYS_TO_PARENT, false);
  WndChangeClass(window, GUI_CLASS_NUMERIC_EDIT);
  auto& edit = StateOf<EDIT_DATA>(*window);
  edit.DigitsOnly = true;
  edit.PointAllowed = decimals != 0;
  edit.Overwrite = true;
  StateOf<NUMERIC_EDIT_DATA>(*window) = {.Minimum = minimum, .Maximum = maximum, .Step = step, .Decimals = decimals};
  window->Value = ~value;  // so that the value counts as changed, and is shown
  WndSetValue(window, value);
  return window;
}
