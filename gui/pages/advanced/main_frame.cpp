/*
 * Runs the frame window of the advanced screen. It creates and places the page list, the panels,
 * the chart and the header, and passes messages between them, the desktop and the setup engine.
 * Clicks arrive as ids and become list messages, desktop messages or requests to the engine's host
 * callback. Messages that the frame does not handle itself also go to that callback, so a command
 * posted to the frame ends up there. The tab titles are kept in the frame's state because a resize
 * has to build the compact menu again.
 */
#include "gui/pages/advanced/main_frame.h"

#include <algorithm>

#include "gui/controls/buttons/back_button.h"
#include "gui/controls/buttons/mode_buttons.h"
#include "gui/controls/popups/option_popup.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/console/text_console.h"
#include "gui/engine/forms/journal.h"
#include "gui/engine/lifecycle/display.h"
#include "gui/engine/lifecycle/run_state.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "gui/pages/advanced/menu_tabs.h"
#include "gui/pages/advanced/top_bar.h"
#include "gui/pages/favorites/favorites_page.h"
#include "gui/pages/page_view/breadcrumbs.h"
#include "gui/pages/page_view/page_list.h"
#include "gui/pages/shared/menu_selector.h"
#include "protocol/gui_toolkit.h"
#include "record/theme_ids.h"

namespace {

constexpr GUI_BOX kPageList = {45, 202, 1355, 708};
constexpr GUI_BOX kCardPanel = {1402, 172, 472, 768};
constexpr GUI_BOX kHelpPanel = {45, 910, 1240, 140};
constexpr GUI_BOX kLoadlineChart = {100, 560, 620, 320};

struct ButtonCommand {
  uint32_t Button;
  uint32_t Command;
};

// A button listed here posts its command to the frame, whose procedure hands it on to the host
// callback. A button that is not listed reaches the host as ENGINE_REQ_BUTTON_COMMAND with its id.
constexpr ButtonCommand kButtonCommands[] = {
    {GUI_WND_ADV_LANGUAGE, GUI_CMD_OPEN_LANGUAGE_QUESTION},
    {GUI_WND_ADV_UPDATE, GUI_CMD_OPEN_BIOS_UPDATE},
    {GUI_WND_ADV_FAN_PAGE, GUI_CMD_OPEN_FAN_PAGE},
    {GUI_WND_ADV_SEARCH, GUI_CMD_OPTION_SEARCH},
};

GUI_BOX Scaled(const GUI_BOX& box) {
  return {GfxScaleX(box.X), GfxScaleY(box.Y), GfxScaleX(box.Width), GfxScaleY(box.Height)};
}

GUI_BOX PageListBox() {
  GUI_BOX box = Scaled(kPageList);
  // The theme is given the scaled width and its answer replaces it, so a theme has to answer in
  // screen pixels. HelpPanelBox does the same with its height.
  box.Width = static_cast<int32_t>(GuiGetThemeMetric(THEME_METRIC_PAGE_LIST_WIDTH, box.Width));
  return box;
}

GUI_BOX HelpPanelBox() {
  GUI_BOX box = Scaled(kHelpPanel);
  box.Height = static_cast<int32_t>(GuiGetThemeMetric(THEME_METRIC_HELP_PANEL_HEIGHT, box.Height));
  return box;
}

GUI_RESULT RunJournalCommand(const GUI_MESSAGE& message) {
  const bool flag = static_cast<uint8_t>(message.P1) != 0;
  switch (message.Id) {
    case GUI_CMD_JOURNAL_RENDER:
      // The journal writes its text and size through these two pointers, so both are required.
      if (!message.P1.Bool() || !message.P2.Bool()) return EFI_INVALID_PARAMETER;
      return JournalRenderText(message.P1.As<char16_t**>(), message.P2.As<size_t*>(), message.P3);
    case GUI_CMD_JOURNAL_UNDO: return JournalUndoLast();
    case GUI_CMD_JOURNAL_CLEAR: return JournalClear(flag);
    case GUI_CMD_JOURNAL_ENABLE: JournalEnable(flag); return 0;
    case GUI_CMD_JOURNAL_TIME:
      return JournalSettingChange(JOURNAL_INDEX_SYSTEM_TIME, 0, sizeof(EFI_TIME), message.P1.As<const EFI_TIME*>());
    default:
      // P1 packs two 16-bit numbers: 0x00020005 passes 5 and then 2. The range test in
      // AdvancedModeFrameProc keeps ids from outside the journal commands away from this default.
      return JournalPointerChange(message.P1.U16(), message.P1.U32() >> 16, message.P2.As<const void*>(),
                                  message.P3.As<const void*>());
  }
}

struct MainFrameState {
  static constexpr uint16_t kClass = GUI_CLASS_MAIN_FRAME;

  uint32_t CurrentTab;
  uint32_t TabCount;
  uint16_t Titles[ENGINE_TAB_LIST::kMaxTabs];
};

class MainFrame : public WindowWith<MainFrameState> {
 public:
  using WindowWith::WindowWith;

  void CreateAdvancedFrameChildren() const {
    const SCREEN_SIZE screen = CurrentScreenSize();
    // The frame covers the screen even when it stays empty, so this comes before the test for
    // content.
    WndSetBounds(&window_, 0, 0, static_cast<int32_t>(screen.Width), static_cast<int32_t>(screen.Height));
    if (!HasContent()) return;

    CreateTopBar();
    CreateChild(GUI_WND_PAGE_LIST, GUI_CLASS_PAGE_LIST, PageListBox(), GUI_FLAG_VISIBLE);
    // CardPanel calls through OptionHelper without a test of its own, so the panel must not exist
    // without it.
    if (gEngine.OptionHelper != nullptr) CreateChild(GUI_WND_CARD_PANEL, GUI_CLASS_CARD_PANEL, Scaled(kCardPanel));
    CreateChild(GUI_WND_HELP_PANEL, GUI_CLASS_HELP_PANEL, HelpPanelBox());
    // The chart's box lies inside that of the page list, so it has to be on top to be seen. It is
    // created hidden and appears when UpdateLoadlineChart finds a fitting question.
    WndBringToTop(CreateChild(GUI_WND_LOADLINE_CHART, GUI_CLASS_LOADLINE_CHART, Scaled(kLoadlineChart)));
    CtlCreateModeSplitButton(&window_, GUI_WND_ADV_MODE_SWITCH);
    if (!gTheme.CompactHeader) WndShow(CtlCreateBackButton(GUI_WND_ADV_BACK, &window_), false);
  }

  void Resize(int32_t width, int32_t height) const {
    WndSetBounds(&window_, 0, 0, width, height);
    if (!HasContent()) return;
    for (GUI_WINDOW& child : ChildrenOf(&window_)) WndRescale(&child);
    // Rescaling alone would miss the width that the theme chooses, so the list is placed again
    // from its design box.
    if (GUI_WINDOW* list = List()) PlacePageList(*list, PageListBox());
    if (gTheme.CompactHeader) {
      CreateAdvMenuSelector(&window_, Titles(), state_.CurrentTab);
    } else {
      RefontAdvMenuTabs(&window_, state_.TabCount);
      RecreateBackButton();
    }
    CreateTopBar();
  }

  GUI_RESULT QueryFocus(GUI_MESSAGE& message) const {
    if (GUI_WINDOW* list = List()) WndForwardMessage(list, &message);
    // If the list leaves Out empty, the base class gets the query.
    return message.Out != nullptr ? message.Answer() : GUI_RESULT(GUI_RESULT_PASS_TO_BASE);
  }

  void EnterWithTabs(uint32_t current, uint32_t count, const uint16_t* titles) {
    if (!HasContent()) return;
    state_.CurrentTab = current;
    // Null titles give a count of 0, and copy_n then touches nothing. A longer list is cut to the
    // size of Titles, which keeps TabCount a valid length for Titles() and for the tab test in
    // Click.
    state_.TabCount = titles != nullptr ? std::min<uint32_t>(count, ENGINE_TAB_LIST::kMaxTabs) : 0;
    std::copy_n(titles, state_.TabCount, state_.Titles);
    if (gTheme.CompactHeader) {
      GUI_RECT menu = kMenuRowRect;
      GuiGetThemeMetric(THEME_METRIC_MENU_RECT, GUI_WORD(&menu));
      CreateAdvMenuSelector(&window_, Titles(), current);
    } else {
      CreateAdvMenuTabs(&window_, Titles(), current);
    }
    // Posted, so the list changes its page after the entry message has been answered.
    PostToList(GUI_MSG_SELECT_TAB, current);
  }

  void MarkTab(GUI_MESSAGE& message) {
    state_.CurrentTab = message.P1.U32();
    // A selector child stands for the compact header; without one the separate tab buttons are
    // marked.
    if (GUI_WINDOW* selector = WndFindChild(&window_, GUI_WND_ADV_MENU_SELECTOR)) {
      WndForwardMessage(selector, &message);
    } else {
      CheckAdvMenuTab(&window_, state_.TabCount, state_.CurrentTab);
    }
  }

  void ShowBackButton(bool canGoBack) const {
    // The engine's wish is only the suggestion given to the theme, which has the last word.
    WndShow(WndFindChild(&window_, GUI_WND_ADV_BACK),
            GuiGetThemeMetric(THEME_METRIC_BACK_BUTTON_SHOWN, canGoBack) != 0);
  }

  GUI_RESULT SetHelpText(GUI_MESSAGE& message) const {
    GUI_WINDOW* panel = WndFindChild(&window_, GUI_WND_HELP_PANEL);
    return message.Answer(panel != nullptr ? WndForwardMessage(panel, &message) : GUI_RESULT(EFI_NOT_FOUND));
  }

  // The order of the tests matters. Breadcrumbs work without a host, everything after them needs
  // one. The tab number is unsigned, so an id just below GUI_WND_MENU_TAB wraps to 0xFFFFFFFF and
  // fails the comparison. Of the remaining ids, those below GUI_WND_ADV_BACK are ignored.
  void Click(uint32_t id) const {
    if (IsCrumbId(id)) {
      PostToList(GUI_MSG_PAGE_BACK_TO, id);
    } else if (gEngine.HostCallback == nullptr) {
      return;
    } else if (const uint32_t tab = id - GUI_WND_MENU_TAB; tab < state_.TabCount) {
      if (GUI_WINDOW* list = List()) WndSendMessage(list, GUI_MSG_SELECT_TAB, tab);
    } else if (id >= GUI_WND_ADV_BACK) {
      RunButton(id);
    }
  }

 private:
  // The stand-alone update tool only borrows the frame.
  static bool HasContent() { return gRunState.StartMode == GUI_START_NORMAL; }

  std::span<const uint16_t> Titles() const { return {state_.Titles, state_.TabCount}; }
  GUI_WINDOW* List() const { return WndFindChild(&window_, GUI_WND_PAGE_LIST); }

  void PostToList(uint32_t id, GUI_WORD p1) const {
    if (GUI_WINDOW* list = List()) WndPostMessage(list, id, p1);
  }

  GUI_WINDOW* CreateChild(uint32_t id, uint16_t classId, const GUI_BOX& box, uint32_t style = 0) const {
    return WndCreate(id, &window_, box.X, box.Y, box.Width, box.Height, nullptr, style, classId);
  }

  void CreateTopBar() const { (gTheme.CompactHeader ? CreateAdvTopBarCompact : CreateAdvTopBar)(&window_); }

  void RecreateBackButton() const {
    GUI_WINDOW* old = WndFindChild(&window_, GUI_WND_ADV_BACK);
    // Read before the old button is destroyed, so that the new one is shown or hidden as the old
    // one was.
    const bool shown = old != nullptr && old->Has(GUI_FLAG_VISIBLE);
    WndDestroy(old);
    WndShow(CtlCreateBackButton(GUI_WND_ADV_BACK, &window_), shown);
  }

  void RunButton(uint32_t id) const {
    switch (id) {
      // Going back is left to the page list, which gets the same key message as for Escape.
      case GUI_WND_ADV_BACK: PostToList(GUI_MSG_KEY, GUI_KEY_ESCAPE); return;
      case GUI_WND_ADV_MODE_SWITCH: WndPostMessage(gWindows.Desktop, GUI_MSG_ENGINE_SWITCH_MODE, false); return;
      case GUI_WND_ADV_HELP: WndPostMessage(gWindows.Desktop, GUI_MSG_NOTIFY_CLICKED, GUI_CMD_GENERAL_HELP); return;
      default: break;
    }
    const auto* known = std::ranges::find(kButtonCommands, id, &ButtonCommand::Button);
    if (known != std::end(kButtonCommands)) {
      Post(known->Command);
    } else {
      GUI_MESSAGE request = {.Id = ENGINE_REQ_BUTTON_COMMAND, .P1 = id};
      // Needs no test here, because Click returns early without a host callback.
      gEngine.HostCallback(&request);
    }
  }
};

GUI_RESULT AdvancedModeFrameProc(GUI_MESSAGE& message) {
  MainFrame frame(*message.Target);
  // Taken out before the switch, whose default would pass these commands to the host.
  if (message.Id >= GUI_CMD_JOURNAL_RENDER && message.Id <= GUI_CMD_JOURNAL_POINTER) {
    return message.Answer(RunJournalCommand(message));
  }
  switch (message.Id) {
    case GUI_MSG_CREATE: frame.CreateAdvancedFrameChildren(); break;
    case GUI_MSG_DESTROY:
      ForgetFavoritesPage();
      gSetupFrameEntered = false;
      break;
    case GUI_MSG_SCREEN_RESIZED: frame.Resize(message.P1.Int(), message.P2.Int()); break;
    case GUI_MSG_QUERY_FOCUS: return frame.QueryFocus(message);
    case GUI_MSG_NAV_QUERY: message.Out = message.Target; return message.Answer();
    case GUI_MSG_NOTIFY_CLICKED: frame.Click(message.P1.U32()); break;
    // Has a case of its own so that it goes to the base class without reaching the host callback.
    case GUI_MSG_GLOBAL_HELP: break;
    case GUI_MSG_ENGINE_ENTER:
      // The high half of P1 is the current tab and the low half the count: 0x00030008 means tab 3
      // of 8.
      frame.EnterWithTabs(message.P1.U32() >> 16, message.P1.U16(), message.P2.As<const uint16_t*>());
      gSetupFrameEntered = true;
      return message.Answer();
    case GUI_MSG_SELECT_TAB: frame.MarkTab(message); break;
    case GUI_MSG_ENGINE_BACK_VISIBLE: frame.ShowBackButton(message.P1.Bool()); break;
    case GUI_MSG_ENGINE_CONSOLE_REFRESH: ConsoleRefreshChangedLines(); break;
    case GUI_CMD_SET_HELP_TEXT: return frame.SetHelpText(message);
    // Posted to the frame itself; it comes back through the default case and so reaches the host
    // after this message is finished.
    case GUI_MSG_POPUP_LIST_CLOSED: WndPostId(message.Target, ENGINE_REQ_RELOAD_PAGES); break;
    default:
      if (gEngine.HostCallback != nullptr) gEngine.HostCallback(&message);
      break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kMainFrameClass = DefineClass<MainFrameState, GUI_CLASS_DEFAULT>(AdvancedModeFrameProc);
