#include "gui/controls/buttons/push_button.h"

#include <utility>

#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/memory.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"

namespace {

class PushButton : public WindowWith<PUSH_BUTTON_DATA> {
 public:
  using WindowWith::WindowWith;

  // The caller's text may be gone by the first paint.
  void Create() {
    state_.Caption = window_.Text.IsPointer() ? GuiDupString(window_.Text) : nullptr;
    if (window_.Text.IsPointer() && state_.Caption == nullptr) window_.Text = nullptr;
  }

  void Destroy() {
    UtilFreeAndClear(&state_.Caption);
    state_.Grab.Release(window_);
  }

  void SetText(GUI_MESSAGE& message) {
    const auto text = message.P1.As<TextRef>();
    char16_t* old = std::exchange(state_.Caption, text ? GuiDupString(text) : nullptr);
    UtilFreeAndClear(&old);
    if (text.IsPointer()) message.P1 = 0;
  }

  GUI_RESULT GetText(GUI_MESSAGE& message) const {
    if (state_.Caption == nullptr) return GUI_RESULT_PASS_TO_BASE;
    if (message.P2.Int() > 0) UtilStrCpyS(message.P1.As<char16_t*>(), state_.Caption, message.P2.U32());
    return message.Answer();
  }

  void DropTranslatedCaption() {
    if (window_.Text.IsId()) UtilFreeAndClear(&state_.Caption);
  }

  GUI_RESULT Key(GUI_MESSAGE& message) const {
    if (message.P1 != GUI_KEY_ENTER && message.P1 != GUI_KEY_SPACE) return GUI_RESULT_PASS_TO_BASE;
    NotifyParent(state_.AltClick ? GUI_MSG_NOTIFY_ALT_CLICKED : GUI_MSG_NOTIFY_CLICKED);
    return message.AnswerAndPass();
  }

  void Pointer(const GUI_MESSAGE& message) {
    if (!WndIsEnabled(&window_)) return;
    switch (message.Id) {
      case GUI_MSG_POINTER_ENTER: WndSetPointerShape(GUI_POINTER_HAND); break;
      case GUI_MSG_BUTTON1_DOWN:
        if (WndGetCapture() != &window_) state_.Grab.Take(window_);
        ShowPressed(true);
        break;
      case GUI_MSG_BUTTON1_UP:
        if (!state_.AltClick) NotifyParent(GUI_MSG_NOTIFY_CLICKED);
        ShowPressed(false);
        state_.Grab.Release(window_);
        break;
      default:
        if (state_.AltClick) NotifyParent(GUI_MSG_NOTIFY_ALT_CLICKED);
        break;
    }
  }

  // A disabled window gets no release.
  void CancelPress() {
    if (WndGetCapture() != &window_) return;
    state_.Grab = {};
    state_.Grab.Release(window_);
    window_.SetFlags(GUI_FLAG_PRESSED, false);
  }

  void SetChecked(bool checked) const {
    window_.SetFlags(GUI_FLAG_SELECTED, checked);
    Invalidate();
  }

  GUI_RESULT SetBorder(GUI_MESSAGE& message) {
    WndApplyStyleMessage(message);
    state_.BorderStyle = message.P4.As<GUI_BORDER_STYLE>();
    MarkDirty();
    return message.Answer();
  }

  GUI_RESULT SetAltClick(GUI_MESSAGE& message) {
    state_.AltClick = (message.P1 & 1) != 0;
    return message.AnswerAndPass();
  }

 private:
  void ShowPressed(bool pressed) const {
    window_.SetFlags(GUI_FLAG_PRESSED, pressed);
    Post(GUI_MSG_HOVER_CHANGED);
  }
};

GUI_RESULT PushButtonProc(GUI_MESSAGE& message) {
  PushButton button(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: button.Create(); break;
    case GUI_MSG_DESTROY: button.Destroy(); break;
    case GUI_MSG_FOCUS_CHANGED:
    case GUI_MSG_HOVER_CHANGED: WndInvalidate(message.Target); break;
    case GUI_MSG_SET_TEXT: button.SetText(message); break;
    case GUI_MSG_GET_TEXT: return button.GetText(message);
    case GUI_MSG_REFRESH: button.DropTranslatedCaption(); break;
    case GUI_MSG_ENABLE: button.CancelPress(); break;
    case GUI_MSG_KEY: return button.Key(message);
    case GUI_MSG_POINTER_ENTER:
    case GUI_MSG_BUTTON1_DOWN:
    case GUI_MSG_BUTTON1_UP:
    case GUI_MSG_BUTTON1_DBLCLK: button.Pointer(message); break;
    case GUI_MSG_BUTTON_SET_CHECKED: button.SetChecked(message.P1.Bool()); break;
    case GUI_MSG_BUTTON_GET_CHECKED: return message.AnswerAndPass(message.Target->Has(GUI_FLAG_SELECTED));
    case GUI_MSG_BUTTON_SET_ALT_CLICK: return button.SetAltClick(message);
    case GUI_MSG_SET_STATE_BORDER: return button.SetBorder(message);
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kPushButtonClass = DefineClass<PUSH_BUTTON_DATA, GUI_CLASS_DEFAULT>(PushButtonProc);

char16_t* ButtonCaption(GUI_WINDOW& button) {
  char16_t*& caption = StateOf<PUSH_BUTTON_DATA>(button).Caption;
  if (caption == nullptr && button.Text) caption = GuiDupString(button.Text);
  return caption;
}

GUI_SIZE CaptionSize(const char16_t* caption, const GUI_TEXT_STYLE& style) {
  GUI_SIZE size = {};
  if (caption != nullptr) GfxMeasureText(caption, &style, &size);
  return size;
}
