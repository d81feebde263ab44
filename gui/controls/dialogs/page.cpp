#include "gui/controls/dialogs/page.h"

#include "gui/controls/buttons/back_button.h"
#include "gui/controls/buttons/hotkey_button.h"
#include "gui/controls/buttons/image_button.h"
#include "gui/controls/buttons/mode_buttons.h"
#include "gui/controls/buttons/title_button.h"
#include "gui/engine/image/header_art.h"
#include "gui/engine/image/images.h"
#include "gui/engine/lifecycle/display.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

// In design pixels.
constexpr GUI_BOX kBackButton = {1734, 952, 146, 44};
constexpr GUI_POINT kDefaultTitlePosition = {1156, 19};
constexpr int32_t kTitleFontSize = 30;

class Page : public WindowWith<PAGE_DATA> {
 public:
  using WindowWith::WindowWith;

  void Create() const {
    const SCREEN_SIZE screen = CurrentScreenSize();
    window_.Rect = {0, 0, static_cast<int32_t>(screen.Width), static_cast<int32_t>(screen.Height)};
    CreateFurniture();
    Post(GUI_MSG_ACTIVATE);
    MakeCurrent();
  }

  void MakeCurrent() const {
    // Or the page would return to itself.
    if (gWindows.CurrentPage != &window_) {
      state_.SavedFocus = WndGetFocus();
      state_.ReturnTarget = WndSetCurrentPage(&window_);
    }
    Invalidate();
  }

  void Destroy() const {
    if (WndIsAlive(state_.ReturnTarget)) {
      WndSetCurrentPage(state_.ReturnTarget);
    } else if (gWindows.CurrentPage == &window_) {
      gWindows.CurrentPage = nullptr;
    }
    WndSetFocus(state_.SavedFocus);
  }

  void Activate() const {
    Post(GUI_MSG_ASSIGN_TAB_ORDER);
    GUI_WINDOW* back = WndFindChild(&window_, GUI_WND_DIALOG_CLOSE_BUTTON);
    if (GUI_WINDOW* focus = state_.DefaultFocus != nullptr ? state_.DefaultFocus : back) WndSetFocus(focus);
    if (gWindows.CurrentPage == &window_ && gWindows.Modal == nullptr && !HoldsFocus()) WndSetFocus(&window_);
  }

  // With nothing to focus the page takes the focus itself, or keys would go on reaching the screen that it hides.
  GUI_RESULT QueryFocus(GUI_MESSAGE& message) const {
    CallBase(message);
    const auto answered = [](GUI_MESSAGE* query) { return query->IsAnswered(); };
    if (!message.IsAnswered()) WndSendToSubtree(&message, answered, /*visibleOnly=*/true);
    if (message.Result == 0 || gWindows.CurrentPage != &window_) return GUI_RESULT_HANDLED;
    message.Out = &window_;
    return message.Answer();
  }

  void Paint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (GuiGetThemeMetric(THEME_METRIC_TEXT_TITLES) == 0 || !WndBeginPaint(&message, &context)) return;
    GfxDrawModeTitleById(&context, window_.Text);
  }

  void Clicked(uint32_t id) const {
    switch (id) {
      case GUI_WND_MODE_BUTTON_EASY: state_.ReturnTarget = gWindows.EasyScreen; break;
      case GUI_WND_MODE_BUTTON_ADVANCED: state_.ReturnTarget = gWindows.AdvancedScreen; break;
      case GUI_WND_DIALOG_CLOSE_BUTTON: break;
      default: return;
    }
    WndDestroy(&window_);
  }

  void RefreshChildren() const {
    for (GUI_WINDOW& child : ChildrenOf(&window_)) WndPostId(&child, GUI_MSG_REFRESH);
  }

 private:
  bool HoldsFocus() const {
    const GUI_WINDOW* window = WndIsAlive(WndGetFocus()) ? WndGetFocus() : nullptr;
    while (window != nullptr && window != &window_) window = window->Parent;
    return window != nullptr;
  }

  void CreateFurniture() const {
    if (gTheme.CompactHeader && window_.Id != GUI_WND_BIOS_UPDATE_PAGE) {
      CtlCreateModeButtons(&window_);
    } else if (gTheme.Modern) {
      CtlCreatePageTitle(&window_, window_.Text);
      CreateHotkeyButton(GUI_WND_DIALOG_CLOSE_BUTTON, &window_, GfxScaleX(kBackButton.X), GfxScaleY(kBackButton.Y),
                         GfxScaleX(kBackButton.Width), GfxScaleY(kBackButton.Height), STR_BACK, 0);
    } else {
      if (GuiGetThemeMetric(THEME_METRIC_LIGHT) == 0) CtlCreatePageTitleLabel(&window_, window_.Text);
      CtlCreateBackButton(GUI_WND_DIALOG_CLOSE_BUTTON, &window_);
    }
  }
};

GUI_RESULT PageProc(GUI_MESSAGE& message) {
  const Page page(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: page.Create(); break;
    case GUI_MSG_DESTROY: page.Destroy(); break;
    case GUI_MSG_ACTIVATE: page.Activate(); break;
    case GUI_MSG_QUERY_FOCUS: return page.QueryFocus(message);
    case GUI_MSG_REACTIVATE: page.MakeCurrent(); break;
    case GUI_MSG_PAINT: page.Paint(message); return message.Answer();
    case GUI_MSG_NAV_QUERY: message.Out = message.Target; return message.Answer();
    case GUI_MSG_NOTIFY_CLICKED: page.Clicked(message.P1.U32()); break;
    case GUI_MSG_NOTIFY_ESCAPE: WndDestroy(message.Target); break;
    case GUI_MSG_GLOBAL_HELP: return message.Answer(GUI_STATUS_DONE);
    case GUI_MSG_LANGUAGE_CHANGED: page.RefreshChildren(); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kPageClass = DefineClass<PAGE_DATA, GUI_CLASS_DEFAULT>(PageProc);

GUI_WINDOW* CtlCreatePageTitle(GUI_WINDOW* page, TextRef text) {
  const GUI_BITMAP* plate = GfxGetImage(THEME_IMAGE_TITLE_PLATE);
  const GUI_SIZE size = plate != nullptr ? plate->Size() : GUI_SIZE{};
  const auto x = static_cast<int32_t>(GuiGetThemeMetric(THEME_METRIC_PAGE_TITLE_X, kDefaultTitlePosition.X));
  const auto y = static_cast<int32_t>(GuiGetThemeMetric(THEME_METRIC_PAGE_TITLE_Y, kDefaultTitlePosition.Y));
  GUI_WINDOW* title = CtlCreateImageButtonEx(GUI_WND_PAGE_TITLE, page, GfxScaleX(x), GfxScaleY(y),
                                             GfxScaleX(size.Width), GfxScaleY(size.Height), nullptr);
  if (title == nullptr) return nullptr;

  const GUI_COLOUR colour = GuiGetThemeColor(THEME_COLOR_PAGE_TITLE);
  GfxSelectFont(0, GfxScaleY(kTitleFontSize), colour, &title->TextStyle);
  WndSetText(title, text);
  WndSetStateIcon(title, GUI_STATE_ALL, THEME_IMAGE_TITLE_PLATE);
  WndSetStateTextColor(title, GUI_STATE_ALL, colour);
  WndSendMessage(title, GUI_MSG_IMAGE_BUTTON_SET_ICON_MODE, GUI_ICON_FILL_LONG_SIDE);
  WndEnable(title, false);
  return title;
}
