// The end of every class chain: it keeps the window record consistent, tells parents of changes, and answers the
// questions of focus, navigation and hit testing.
#include "gui/engine/lifecycle/clock.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/text/text.h"
#include "gui/engine/window/internal.h"
#include "gui/engine/window/window.h"

namespace {

constexpr uint32_t kProtectedFlags = GUI_FLAG_IN_USE | GUI_FLAG_CARET_PHASE | GUI_FLAG_CARET;

// Claims the point when it lies in the part of the window that its parent leaves visible.
void WndDefaultHitTest(GUI_MESSAGE& message) {
  const GUI_WINDOW& window = *message.Target;
  GUI_RECT area = window.Rect;
  if (window.Parent != nullptr) area = area.Intersection(window.Parent->ClientRect());
  const GUI_POINT point = WndScreenToClientPoint(window.Parent, MessagePoint(message));
  message.Result = GUI_STATUS_FAILED;
  if (window.Has(GUI_FLAG_VISIBLE) && area.Contains(point.X, point.Y)) {
    message.Out = message.Target;
    message.Result = GUI_RESULT_HIT;
  }
}

// Each On... function takes one family of messages, and returns false for those of the others.
class DefaultWindow : public Window {
 public:
  explicit DefaultWindow(GUI_MESSAGE& message) : Window(*message.Target), message_(message) {}

  bool OnLifeCycle();
  bool OnPainting();
  bool OnContent();
  bool OnGeometry();
  bool OnFocus();
  bool OnPointer();
  bool OnCaret();
  bool OnQuery();

 private:
  bool Answer(GUI_RESULT result) {
    message_.Result = result;
    return true;
  }

  void ApplyTheme(const GUI_PLUGIN_PROTOCOL* plugin) const {
    if (plugin != nullptr) plugin->StyleWindow(&window_, window_.Class, window_.SubId, window_.Id);
  }

  void ReloadFont() {
    GUI_TEXT_STYLE& style = window_.TextStyle;
    const bool ownOnly = message_.P2 == 0;
    if (ownOnly || (style.Mode == message_.P1.U32() && style.Size == message_.P2.U32())) {
      GfxSelectFont(style.Mode, static_cast<int32_t>(style.Size), style.Colour, &style);
    }
    if (!ownOnly) WndPostToChildren(&message_);
  }

  void StorePair(int32_t first, int32_t second) const {
    if (auto* out = message_.P1.As<int32_t*>()) *out = first;
    if (auto* out = message_.P2.As<int32_t*>()) *out = second;
  }

  void Move(int32_t x, int32_t y) const {
    if (&window_ != gWindows.Desktop) WndSetPosition(&window_, x, y);
  }

  void Resize(int32_t width, int32_t height) const {
    if (&window_ != gWindows.Desktop && width > 0 && height > 0) WndSetSize(&window_, width, height);
  }

  void AnswerWithSelf(GUI_RESULT result) {
    message_.Out = &window_;
    message_.Result = result;
  }

  void Key() {
    const bool isTab = message_.P1 == GUI_KEY_TAB || message_.P1 == GUI_KEY_SHIFT_TAB;
    if (Has(GUI_FLAG_KEYS_TO_PARENT) && window_.Parent != nullptr && !isTab) {
      WndForwardMessage(window_.Parent, &message_);
      return;
    }
    message_.Result = WndHandleGlobalKey(&message_);
    if (!message_.IsAnswered() && WndIsAlive(&window_)) NotifyParent(GUI_MSG_NOTIFY_KEY, message_.P1, message_.P2);
  }

  void SetHover(bool hover) const {
    if (Has(GUI_FLAG_HOVER) == hover) return;
    window_.SetFlags(GUI_FLAG_HOVER, hover);
    Send(GUI_MSG_HOVER_CHANGED);
  }

  GUI_RESULT SpecialWindow() const {
    switch (message_.P1) {
      case GUI_SPECIAL_DESKTOP: return gWindows.Desktop;
      case GUI_SPECIAL_ADVANCED_SCREEN: return gWindows.AdvancedScreen;
      case GUI_SPECIAL_EASY_SCREEN: return gWindows.EasyScreen;
      case GUI_SPECIAL_MODAL: return gWindows.Modal;
      case GUI_SPECIAL_CURRENT_PAGE: return gWindows.CurrentPage;
      case GUI_SPECIAL_PARENT: return window_.Parent;
      default: return EFI_INVALID_PARAMETER;
    }
  }

  GUI_MESSAGE& message_;
};

bool DefaultWindow::OnLifeCycle() {
  switch (message_.Id) {
    case GUI_MSG_QUERY_DESTROY: return Answer(0);
    case GUI_MSG_DESTROY: NotifyParent(GUI_MSG_NOTIFY_CHILD_DESTROYED); return true;
    case GUI_MSG_CLOSE: return Answer(WndDestroy(&window_));
    case GUI_MSG_CLOSE_EVENT_OBJECT:
    case GUI_MSG_CLOSE_EVENT_OBJECT_ALT: CtlDestroyEventObject(message_.P1.As<GUI_EVENT_OBJECT*>()); return true;
    case GUI_MSG_POST_CHILDREN: WndPostToChildren(&message_); return true;
    case GUI_MSG_GUARD_ENTER: return Answer(GuiGuardEnter(message_.P1.U32()));
    case GUI_MSG_GUARD_LEAVE: return Answer(GuiGuardLeave(message_.P1.U32()));
    default: return false;
  }
}

bool DefaultWindow::OnPainting() {
  switch (message_.Id) {
    case GUI_MSG_MARK_DIRTY: window_.SetFlags(GUI_FLAG_DIRTY, true); return true;
    case GUI_MSG_COMMIT_DIRTY:
      if (!Has(GUI_FLAG_DIRTY)) return true;
      window_.SetFlags(GUI_FLAG_DIRTY, false);
      [[fallthrough]];
    case GUI_MSG_REFRESH: Invalidate(); return true;
    case GUI_MSG_PAINT_RECT: WndPaintTree(&window_, MessageRect(message_)); return true;
    case GUI_MSG_FLUSH_RECT:
      // A dirty desktop is about to be repainted whole.
      if (!gWindows.Desktop->Has(GUI_FLAG_DIRTY)) WndFlushRect(MessageRect(message_));
      return true;
    case GUI_MSG_APPLY_THEME:
      ApplyTheme(CurrentTheme());
      ApplyTheme(BoardPlugin());
      return true;
    case GUI_MSG_SET_FONT:
      GfxSelectFont(message_.P3, message_.P1.Int(), message_.P2.U32(), &window_.TextStyle);
      MarkDirty();
      return true;
    case GUI_MSG_RELOAD_FONT: ReloadFont(); return true;
    case GUI_MSG_SET_STYLE_WORD0:
    case GUI_MSG_SET_STYLE_WORD1:
    case GUI_MSG_SET_STYLE_WORD2:
    case GUI_MSG_SET_STYLE_WORD3:
    case GUI_MSG_SET_STATE_IMAGE:
    case GUI_MSG_SET_STATE_ICON:
    case GUI_MSG_SET_STATE_TEXT_COLOR:
    case GUI_MSG_SET_STATE_BORDER: WndApplyStyleMessage(message_); return true;
    default: return false;
  }
}

bool DefaultWindow::OnContent() {
  switch (message_.Id) {
    case GUI_MSG_SET_TEXT:
      window_.Text = message_.P1.As<TextRef>();
      MarkDirty();
      return true;
    case GUI_MSG_GET_TEXT: GuiCopyString(window_.Text, message_.P1.As<char16_t*>(), message_.P2.Int()); return true;
    case GUI_MSG_SET_HINT: window_.Hint = message_.P1.As<TextRef>(); return Answer(0);
    case GUI_MSG_SET_VALUE_QUIET: window_.Value = message_.P1; return true;
    case GUI_MSG_SET_DATA_QUIET: window_.Data = message_.P1; return true;
    case GUI_MSG_VALUE_CHANGED: NotifyParent(GUI_MSG_NOTIFY_SELECTION, window_.Value); return true;
    case GUI_MSG_DATA_CHANGED: NotifyParent(GUI_MSG_NOTIFY_DATA_CHANGED, window_.Data); return true;
    case GUI_MSG_ENABLE: window_.SetFlags(GUI_FLAG_DISABLED, !message_.P1.Bool()); return true;
    case GUI_MSG_SET_FOCUSABLE: window_.SetFlags(GUI_FLAG_FOCUSABLE, message_.P1.Bool()); return true;
    case GUI_MSG_SET_FLAGS:
      window_.SetFlags(message_.P1.U32() & ~kProtectedFlags, message_.P2.Bool());
      return Answer(0);
    default: return false;
  }
}

bool DefaultWindow::OnGeometry() {
  const GUI_POINT pair = MessagePoint(message_);
  switch (message_.Id) {
    case GUI_MSG_GET_POS: StorePair(window_.Rect.Left, window_.Rect.Top); return true;
    case GUI_MSG_GET_SIZE: StorePair(Width(), Height()); return true;
    case GUI_MSG_GET_SCREEN_SIZE:
      if (gWindows.Desktop != nullptr) StorePair(gWindows.Desktop->Width(), gWindows.Desktop->Height());
      return true;
    case GUI_MSG_MOVE_TO: Move(pair.X, pair.Y); return true;
    case GUI_MSG_MOVE_BY: Move(window_.Rect.Left + pair.X, window_.Rect.Top + pair.Y); return true;
    case GUI_MSG_SET_SIZE: Resize(pair.X, pair.Y); return true;
    case GUI_MSG_RESIZE_BY: Resize(Width() + pair.X, Height() + pair.Y); return true;
    default: return false;
  }
}

bool DefaultWindow::OnFocus() {
  const bool open = !message_.IsAnswered();
  switch (message_.Id) {
    case GUI_MSG_KEY:
      if (open) Key();
      return true;
    case GUI_MSG_GLOBAL_HELP:
      if (open && window_.Parent != nullptr) WndPostMessageTo(window_.Parent, &message_);
      return true;
    case GUI_MSG_QUERY_FOCUS:
      if (open && WndIsInteractive(&window_)) AnswerWithSelf(0);
      return true;
    case GUI_MSG_FOCUS_CHANGED:
      Invalidate();
      NotifyParent(GUI_MSG_NOTIFY_FOCUS, message_.P1);
      return true;
    case GUI_MSG_CLEAR_FOCUS_MARKS:
      if (Has(GUI_FLAG_FOCUS) && &window_ != gWindows.Focus) {
        window_.SetFlags(GUI_FLAG_FOCUS, false);
        Send(GUI_MSG_FOCUS_CHANGED, false);
      }
      return true;
    case GUI_MSG_NOTIFY_CHILD_FOCUSED:
      if (window_.Parent != nullptr) WndForwardMessage(window_.Parent, &message_);
      return true;
    case GUI_MSG_NAV_QUERY:
      if (window_.Parent != nullptr) {
        WndForwardMessage(window_.Parent, &message_);
      } else {
        AnswerWithSelf(0);
      }
      return true;
    case GUI_MSG_NAV_CANDIDATE: WndRateNavCandidate(&message_); return true;
    case GUI_MSG_NAV_ACCEPT:
      if (open) message_.Result = 0;
      return true;
    case GUI_MSG_UPDATE_TAB_ORDER: WndSendId(WndTabRoot(), GUI_MSG_ASSIGN_TAB_ORDER); return true;
    case GUI_MSG_ASSIGN_TAB_ORDER: WndAssignTabOrder(&message_); return true;
    case GUI_MSG_TAB_CANDIDATE: WndRateTabCandidate(&message_); return true;
    default: return false;
  }
}

bool DefaultWindow::OnPointer() {
  switch (message_.Id) {
    case GUI_MSG_HIT_TEST:
    case GUI_MSG_HIT_TEST_ALT: WndDefaultHitTest(message_); return true;
    case GUI_MSG_POINTER_ENTER: SetHover(true); return true;
    case GUI_MSG_POINTER_LEAVE:
      WndSetPointerShape(GUI_POINTER_ARROW);
      SetHover(false);
      return true;
    case GUI_MSG_HOVER_CHANGED: NotifyParent(GUI_MSG_NOTIFY_HOVER_CHANGED, window_.Flags & GUI_FLAG_HOVER); return true;
    case GUI_MSG_BUTTON0_DOWN:
    case GUI_MSG_BUTTON1_DOWN:
    case GUI_MSG_BUTTON2_DOWN:
      if (!message_.IsAnswered() && WndSetFocus(&window_) != 0) {
        NotifyParent(GUI_MSG_NOTIFY_BUTTON_DOWN, message_.Id - GUI_MSG_BUTTON0_DOWN);
      }
      return true;
    case GUI_MSG_NOTIFY_BUTTON_DOWN:
      if (!message_.IsAnswered()) NotifyParent(GUI_MSG_NOTIFY_BUTTON_DOWN, message_.P2);
      return true;
    case GUI_MSG_SET_POINTER_SHAPE:
      if (message_.P1 >= GUI_POINTER_SHAPE_COUNT) return Answer(EFI_INVALID_PARAMETER);
      message_.Result = WndGetPointerShape();
      WndSetPointerShape(message_.P1.U32());
      return true;
    case GUI_MSG_SHOW_POINTER: WndShowPointer(message_.P1.Bool()); return Answer(0);
    default: return false;
  }
}

bool DefaultWindow::OnCaret() {
  switch (message_.Id) {
    case GUI_MSG_CARET_BLINK:
      if (Has(GUI_FLAG_VISIBLE | GUI_FLAG_CARET | GUI_FLAG_FOCUS) && !Has(GUI_FLAG_DISABLED)) {
        Post(GUI_MSG_CARET_REDRAW);
      }
      window_.Flags ^= GUI_FLAG_CARET_PHASE;
      return true;
    case GUI_MSG_HIDE_CARET:
      window_.SetFlags(GUI_FLAG_CARET, !message_.P1.Bool());
      Send(GUI_MSG_CARET_REDRAW);
      return true;
    case GUI_MSG_SET_CARET_POS:
    case GUI_MSG_SET_CARET_SIZE:
    case GUI_MSG_SET_CARET_COLORS:
    case GUI_MSG_GET_CARET_POS:
    case GUI_MSG_GET_CARET_SIZE:
    case GUI_MSG_GET_CARET_COLORS: return Answer(EFI_UNSUPPORTED);
    default: return false;
  }
}

bool DefaultWindow::OnQuery() {
  switch (message_.Id) {
    case GUI_MSG_GET_ID: return Answer(message_.P1.Bool() ? uint32_t{window_.Class} : window_.Id);
    case GUI_MSG_GET_FLAGS: return Answer(window_.Flags);
    case GUI_MSG_GET_VALUE: return Answer(window_.Value);
    case GUI_MSG_GET_DATA: return Answer(window_.Data);
    case GUI_MSG_GET_TEXT_WORD: return Answer(window_.Text);
    case GUI_MSG_GET_HINT: return Answer(window_.Hint);
    case GUI_MSG_GET_STATE_STYLE: return Answer(&CurrentStyle());
    case GUI_MSG_GET_SPECIAL_WINDOW: return Answer(SpecialWindow());
    case GUI_MSG_GET_POINTER_SHAPE: return Answer(WndGetPointerShape());
    case GUI_MSG_GET_TICK:
    case GUI_CMD_GET_MILLISECONDS: return Answer(static_cast<uint32_t>(GetMilliseconds()));
    case GUI_MSG_QUERY_MAIN_HIDDEN:
      return Answer(gWindows.AdvancedScreen == nullptr || !gWindows.AdvancedScreen->Has(GUI_FLAG_VISIBLE));
    default: return false;
  }
}

}  // namespace

GUI_RESULT WndDefaultProc(GUI_MESSAGE& message) {
  if (message.Target == nullptr) message.Target = gWindows.Desktop;
  if (message.Target == nullptr) return GUI_RESULT_HANDLED;
  DefaultWindow window(message);
  const bool known = window.OnPainting() || window.OnPointer() || window.OnFocus() || window.OnContent() ||
                     window.OnQuery() || window.OnGeometry() || window.OnCaret() || window.OnLifeCycle();
  if (!known) RunGlobalCommand(message);
  return GUI_RESULT_HANDLED;
}
