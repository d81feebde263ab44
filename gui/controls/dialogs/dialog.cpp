#include "gui/controls/dialogs/dialog.h"

#include <algorithm>

#include "gui/controls/buttons/image_button.h"
#include "gui/controls/dialogs/dialog_frame.h"
#include "gui/engine/lifecycle/display.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

// In design pixels.
constexpr GUI_SIZE kDefaultMinimum = {487, 243};
constexpr int32_t kTitlePadding = 24;

GUI_SIZE MinimumSize() {
  return {GfxScaleX(static_cast<int32_t>(GuiGetThemeMetric(THEME_METRIC_DIALOG_MIN_WIDTH, kDefaultMinimum.Width))),
          GfxScaleY(static_cast<int32_t>(GuiGetThemeMetric(THEME_METRIC_DIALOG_MIN_HEIGHT, kDefaultMinimum.Height)))};
}

GUI_WINDOW* DialogFindFocusedChild(const GUI_WINDOW& window) {
  for (GUI_WINDOW& child : ChildrenOf(&window)) {
    if (child.Has(GUI_FLAG_FOCUS)) return &child;
    if (GUI_WINDOW* found = DialogFindFocusedChild(child)) return found;
  }
  return nullptr;
}

GUI_WINDOW* SiblingAfter(const GUI_WINDOW& window) {
  return window.NextSibling != nullptr ? window.NextSibling : window.Parent->FirstChild;
}

GUI_WINDOW* SiblingBefore(GUI_WINDOW& window) {
  GUI_WINDOW* sibling = &window;
  while (SiblingAfter(*sibling) != &window) sibling = SiblingAfter(*sibling);
  return sibling;
}

GUI_RESULT DialogMoveFocusByArrow(const GUI_WINDOW& dialog, uint32_t key) {
  GUI_WINDOW* focused = DialogFindFocusedChild(dialog);
  if (focused == nullptr || (key != GUI_KEY_UP && key != GUI_KEY_DOWN)) return GUI_RESULT_NOT_ANSWERED;
  GUI_WINDOW* target = key == GUI_KEY_UP ? SiblingBefore(*focused) : SiblingAfter(*focused);
  if (target != focused) WndSetFocus(target);
  return 0;
}

class Dialog : public WindowWith<DIALOG_DATA> {
 public:
  using WindowWith::WindowWith;

  void Create() const {
    window_.TextStyle.Colour = GuiGetThemeColor(THEME_COLOR_DIALOG_TEXT);
    Post(GUI_MSG_DIALOG_BUILD_CLOSE_BUTTON);
  }

  void Activate() const {
    Post(GUI_MSG_ASSIGN_TAB_ORDER);
    if (state_.DefaultFocus != nullptr) WndSetFocus(state_.DefaultFocus);
  }

  void Recentre(GUI_POINT screen) const {
    WndSetPosition(&window_, (screen.X - Width()) / 2, (screen.Y - Height()) / 2);
  }

  // Going while another dialog runs on top would end that one's loop, so the request waits its turn.
  void RequestClose() const {
    state_.CloseRequested = &window_ != gWindows.Modal;
    if (!state_.CloseRequested) WndDestroy(&window_);
  }

  void RetryClose() const {
    if (state_.CloseRequested && &window_ == gWindows.Modal) Post(GUI_MSG_CLOSE_DIALOG);
  }

  void RebuildCloseButton() const {
    WndDestroy(WndFindChild(&window_, GUI_WND_DIALOG_CLOSE_BUTTON));
    if (gTheme.Classic) CtlCreateDialogCloseButton(&window_);
  }

  void SetFlag(bool flag) const { state_.Flag = flag; }
};

GUI_RESULT DialogProc(GUI_MESSAGE& message) {
  GUI_WINDOW& window = *message.Target;
  const Dialog dialog(window);
  switch (message.Id) {
    case GUI_MSG_CREATE: dialog.Create(); break;
    case GUI_MSG_DESTROY: WndPostId(&window, GUI_MSG_QUIT); break;
    case GUI_MSG_ACTIVATE: dialog.Activate(); break;
    case GUI_MSG_SCREEN_RESIZED: dialog.Recentre(MessagePoint(message)); break;
    case GUI_MSG_RESIZED: WndPostId(&window, GUI_MSG_DIALOG_BUILD_CLOSE_BUTTON); break;
    case GUI_MSG_DIALOG_BUILD_CLOSE_BUTTON: dialog.RebuildCloseButton(); break;
    case GUI_MSG_CLOSE_DIALOG: dialog.RequestClose(); break;
    case GUI_MSG_COMMIT_DIRTY: dialog.RetryClose(); break;
    case GUI_MSG_DIALOG_SET_FLAG: dialog.SetFlag(message.P1 == 0); break;
    case GUI_MSG_DIALOG_QUERY_KIND: return message.AnswerAndPass(GUI_DIALOG_KIND);
    case GUI_MSG_NOTIFY_ESCAPE: WndPostMessage(&window, GUI_MSG_NOTIFY_CLICKED, GUI_WND_DIALOG_CLOSE_BUTTON); break;
    case GUI_MSG_NOTIFY_CLICKED:
      if (message.P1 == GUI_WND_DIALOG_CLOSE_BUTTON) WndDestroy(&window);
      break;
    case GUI_MSG_PAINT:
      if (gTheme.Classic) DialogDrawFrame(message);
      break;
    case GUI_MSG_KEY:
      if (!message.IsAnswered()) message.Result = DialogMoveFocusByArrow(window, message.P1.U32());
      break;
    case GUI_MSG_NAV_QUERY: message.Out = &window; return message.Answer();
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kDialogClass = DefineClass<DIALOG_DATA, GUI_CLASS_DEFAULT>(DialogProc);

GUI_WINDOW* CtlCreateDialog(uint32_t id, TextRef title, uint16_t classId, const void* createData) {
  const GUI_SIZE size = MinimumSize();
  return WndCreate(id, WndPageOrDesktop(), 0, 0, size.Width, size.Height, title, GUI_FLAG_VISIBLE, classId, createData);
}

GUI_WINDOW* CtlRunDialog(uint32_t id, TextRef title, uint16_t classId, const void* createData) {
  GUI_WINDOW* dialog = CtlCreateDialog(id, title, classId, createData);
  WndRunModal(dialog);
  // A quit meant for a loop further out, as when the setup is left from inside a dialog, ends this loop first. The
  // dialog then closes as its close button closes it, before the caller frees what it shows, and its going passes
  // the quit on outwards.
  if (WndIsAlive(dialog)) WndSendMessage(dialog, GUI_MSG_NOTIFY_CLICKED, GUI_WND_DIALOG_CLOSE_BUTTON);
  if (WndIsAlive(dialog)) WndDestroy(dialog);
  return dialog;
}

GUI_RESULT CtlGetDialogClientRect(GUI_WINDOW* dialog, GUI_RECT* rect) {
  if (dialog == nullptr || rect == nullptr) return EFI_INVALID_PARAMETER;
  *rect = dialog->ClientRect();
  if (gTheme.Modern) return WndSendMessage(dialog, GUI_MSG_DIALOG_CLIENT_RECT, rect);
  *rect = DialogFrameInterior(*rect);
  return EFI_SUCCESS;
}

GUI_RECT DialogContentRect(GUI_WINDOW& dialog) {
  GUI_RECT rect{};
  CtlGetDialogClientRect(&dialog, &rect);
  return rect;
}

GUI_SIZE DialogFrameSize(GUI_WINDOW& dialog) {
  const GUI_RECT content = DialogContentRect(dialog);
  return {dialog.Width() - content.Width(), dialog.Height() - content.Height()};
}

GUI_SIZE DialogFittedContentSize(GUI_WINDOW& dialog, GUI_SIZE content) {
  const GUI_SIZE frame = DialogFrameSize(dialog);
  const GUI_SIZE minimum = MinimumSize();
  return {std::max(content.Width, minimum.Width - frame.Width),
          std::max(content.Height, minimum.Height - frame.Height)};
}

// Themes may set the title a little larger than the text.
int32_t DialogTitleWidth(const GUI_WINDOW& dialog) {
  const int32_t width = TextSize(dialog.Text, nullptr).Width;
  const int32_t padded = width + std::max(2 * GfxScaleX(kTitlePadding), width / 6);
  return gTheme.Classic ? std::max(padded, DialogFrameTitleWidth(dialog)) : padded;
}

GUI_SIZE DialogLargestContentSize(GUI_WINDOW& dialog) {
  const GUI_SIZE frame = DialogFrameSize(dialog);
  const SCREEN_SIZE screen = CurrentScreenSize();
  return {static_cast<int32_t>(screen.Width) - frame.Width, static_cast<int32_t>(screen.Height) - frame.Height};
}

EFI_STATUS CtlFitAndCenterDialog(GUI_WINDOW* dialog, GUI_SIZE content) {
  if (dialog == nullptr) return EFI_INVALID_PARAMETER;
  const GUI_SIZE frame = DialogFrameSize(*dialog);
  const GUI_SIZE fitted = DialogFittedContentSize(*dialog, content);
  const GUI_SIZE size = {fitted.Width + frame.Width, fitted.Height + frame.Height};
  const SCREEN_SIZE screen = CurrentScreenSize();
  const GUI_POINT position = {(static_cast<int32_t>(screen.Width) - size.Width) / 2,
                              (static_cast<int32_t>(screen.Height) - size.Height) / 2};
  return WndSetPlacement(dialog, ZOrder::Top(), &position, &size);
}

void DialogSetDefaultFocus(GUI_WINDOW& dialog, GUI_WINDOW* child) { StateOf<DIALOG_DATA>(dialog).DefaultFocus = child; }

GUI_RESULT CtlCreateDialogCloseButton(GUI_WINDOW* dialog) {
  const GUI_RECT rect = DialogFrameCloseButton(dialog->ClientRect());
  GUI_WINDOW* button = CtlCreateImageButtonEx(GUI_WND_DIALOG_CLOSE_BUTTON, dialog, rect.Left, rect.Top, rect.Width(),
                                              rect.Height(), nullptr);
  if (button == nullptr) return 0;
  button->SetFlags(GUI_FLAG_FOCUSABLE, false);
  WndSetStateIcon(button, GUI_STATE_ALL, THEME_IMAGE_CLOSE);
  WndSetStateIcon(button, GUI_STATE_HOVER, THEME_IMAGE_CLOSE_ACTIVE);
  WndSetStateIcon(button, GUI_STATE_PRESSED, THEME_IMAGE_CLOSE_ACTIVE);
  WndSendMessage(button, GUI_MSG_IMAGE_BUTTON_SET_ICON_MODE, GUI_ICON_FILL);
  return 0;
}
