#include "gui/engine/desktop/desktop.h"

#include "gui/engine/binding/binding.h"
#include "gui/engine/binding/driver_tables.h"
#include "gui/engine/capture/capture.h"
#include "gui/engine/desktop/header.h"
#include "gui/engine/desktop/timing.h"
#include "gui/engine/lifecycle/lifecycle.h"
#include "gui/engine/lifecycle/run_state.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/settings/ui_settings.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "lib/bytes.h"

namespace {

// The settings are saved once they have been left alone this long.
constexpr uint32_t kSaveDelay = 3000;

constexpr uint64_t kFirstEngineBoundId = 0x20A00;
constexpr uint64_t kLastEngineBoundId = 0x20AFF;

struct DesktopState {
  static constexpr uint16_t kClass = GUI_CLASS_DESKTOP;

  DesktopHeader Header;
  uint32_t SaveTimer;
  uint32_t SettingsCrc;    // at the last idle pass
  uint32_t PendingNotice;  // goes to the engine at the next idle pass; 0 is none
  bool HelpOpen;
  bool NoticeOpen;
};

bool IsAdvancedShown() { return WndIsVisible(gWindows.AdvancedScreen); }

// A null window would address the desktop, which would hand these straight back.
void SendToAdvancedScreen(uint32_t id, GUI_WORD p1) {
  if (gWindows.AdvancedScreen != nullptr) WndSendMessage(gWindows.AdvancedScreen, id, p1);
}

void PostToAdvancedScreen(uint32_t id, GUI_WORD p1 = 0, GUI_WORD p2 = 0) {
  if (gWindows.AdvancedScreen != nullptr) WndPostMessage(gWindows.AdvancedScreen, id, p1, p2);
}

void RebuildSettings() {
  UiSettingsDiscard();
  UiSettingsSave(/*backup=*/true);
}

void ReloadSettings(uint64_t mode, bool quiet) {
  if (mode == GUI_RELOAD_KEEP_FAVORITES) {
    // The desktop lives only while a record is loaded: it is made after the load and destroyed before the discard.
    const UI_SETTINGS_RECORD before = *UiSettings();
    RebuildSettings();
    CopyMem(UiSettings()->Favorites, before.Favorites, sizeof before.Favorites);
  } else if (mode == GUI_RELOAD_ALL) {
    if (!quiet) SendToAdvancedScreen(ENGINE_REQ_SETTINGS_NOTICE, ENGINE_NOTICE_BEFORE_RELOAD);
    RebuildSettings();
    if (!quiet) PostToAdvancedScreen(ENGINE_REQ_SETTINGS_NOTICE, ENGINE_NOTICE_AFTER_RELOAD);
  }
  PostToAdvancedScreen(GUI_CMD_JOURNAL_CLEAR);
}

void CallFunction(const GUI_MESSAGE& message) {
  using Function = void (*)(uint64_t, uint64_t, uint64_t, GUI_WINDOW*);
  if (message.P1.Bool()) message.P1.As<Function>()(message.P2, message.P3, message.P4, message.Out);
}

class Desktop : public WindowWith<DesktopState> {
 public:
  using WindowWith::WindowWith;

  GUI_RESULT Handle(GUI_MESSAGE& message) {
    if (message.Id >= kFirstEngineBoundId && message.Id <= kLastEngineBoundId) {
      if (gWindows.AdvancedScreen != nullptr) WndForwardMessage(gWindows.AdvancedScreen, &message);
      return GUI_RESULT_HANDLED;
    }
    switch (message.Id) {
      case GUI_MSG_CREATE: return DesktopOnCreate(message);
      case GUI_MSG_DESTROY: Destroy(); break;
      case GUI_MSG_PAINT: DesktopPaintHeader(message, state_.Header); break;
      case GUI_MSG_SCREEN_RESIZED: Resize(message.P1.Int(), message.P2.Int()); break;
      case GUI_MSG_COMMIT_DIRTY: Idle(message); break;
      case GUI_MSG_TIMER: Timer(message.P1.U32()); break;
      case GUI_MSG_CALL: CallFunction(message); break;
      case GUI_MSG_QUERY_FOCUS: return QueryFocus(message);
      case GUI_MSG_UPDATE_TAB_ORDER: EngineFetchItems(); break;
      case GUI_MSG_POINTER_ENTER: WndCloseHint(); break;
      case GUI_MSG_NOTIFY_CLICKED: DesktopCommand(message.P1.U32()); break;
      case GUI_MSG_PAGE_CHANGED: PageChanged(); break;
      case GUI_MSG_GLOBAL_HELP: Post(GUI_MSG_NOTIFY_CLICKED, GUI_CMD_GENERAL_HELP); return message.Answer();
      case GUI_MSG_LANGUAGE_CHANGED: return LanguageChanged(message);
      default: return HandleBridgeMessage(message);
    }
    return GUI_RESULT_PASS_TO_BASE;
  }

 private:
  GUI_RESULT HandleBridgeMessage(GUI_MESSAGE& message) {
    switch (message.Id) {
      case GUI_MSG_ENGINE_ENTER: EnterSetup(message); break;
      case GUI_MSG_ENGINE_LEAVE: Leave(); break;
      case GUI_MSG_ENGINE_EXIT: Exit(message.P1); break;
      case GUI_MSG_ENGINE_SWITCH_MODE: SwitchMode(message.P1.Bool()); break;
      case GUI_MSG_ENGINE_MESSAGE_BOX:
        gGuiToolkit.CtlMessageBox(message.P1.As<TextRef>(), message.P2.As<TextRef>(), MESSAGE_BOX_ICON_WARNING);
        break;
      case GUI_MSG_ENGINE_RELOAD_SETTINGS: ReloadSettings(message.P1, message.P2.Bool()); break;
      case GUI_MSG_ENGINE_SAVE_SETTINGS: UiSettingsSave(/*backup=*/true); break;
      case GUI_MSG_ENGINE_CAPTURE: ScreenCapture(); break;
      case GUI_MSG_ENGINE_SET_LOGO: state_.Header.SetLogo(message); break;
      case GUI_MSG_ENGINE_SET_HEADER_IMAGES: state_.Header.SetBackgrounds(message); break;
      case GUI_MSG_ENGINE_TIMING: return message.Answer(RunTimingOperation(message.P1, message.P2));
      case GUI_MSG_PENDING_ENGINE_NOTICE: state_.PendingNotice = message.P1.U32(); break;
      case GUI_CMD_SHOW_NOTICE: ShowChanges(message); break;
      case GUI_CMD_UI_SETTING_CHANGED: SettingChanged(message.P1, message.P2.U32()); break;
      case GUI_CMD_GET_SETTINGS_RECORD:
        message.P1 = UiSettings();
        message.P2 = sizeof(UI_SETTINGS_RECORD);
        return message.Answer();
      default: break;
    }
    return GUI_RESULT_PASS_TO_BASE;
  }

  GUI_RESULT DesktopOnCreate(GUI_MESSAGE& message) {
    // The header's buttons are created before WndCreate returns, and already need to find their desktop.
    if (gWindows.Desktop == nullptr) gWindows.Desktop = &window_;
    state_.SaveTimer = WndSetTimer(&window_, 0);
    state_.Header = DesktopHeader::Default();
    LayOutHeader();
    Post(GUI_MSG_UPDATE_TAB_ORDER);
    Post(GUI_CMD_UI_SETTING_CHANGED, ENGINE_UI_SETTING_LANGUAGE, EngineQuery(ENGINE_QUERY_LANGUAGE_INDEX));
    return message.AnswerAndPass();
  }

  void Destroy() {
    UiSettingsSave(/*backup=*/true);
    Post(GUI_MSG_QUIT);
  }

  void LayOutHeader() {
    GuiGetThemeLayoutRect(THEME_RECT_HEADER, &state_.Header.Area);
    gPageServices.CreateHeaderButtons(&window_);
    gPageServices.CreateHeaderClock(&window_);
  }

  void Resize(int32_t width, int32_t height) {
    WndSetSize(&window_, width, height);
    GfxForgetScreenSize();
    LayOutHeader();
  }

  void Idle(GUI_MESSAGE& message) {
    if (const uint32_t notice = std::exchange(state_.PendingNotice, 0)) {
      PostToAdvancedScreen(ENGINE_REQ_SETTINGS_NOTICE, ENGINE_NOTICE_PENDING_VALUE, notice);
    }
    if (const uint32_t crc = UiSettingsCrc(); crc != state_.SettingsCrc) {
      state_.SettingsCrc = crc;
      WndResetTimer(state_.SaveTimer, kSaveDelay);
    }
    WndSendToSubtree(&message);
  }

  void Timer(uint32_t timer) const {
    if (timer != state_.SaveTimer) return;
    UiSettingsSave(/*backup=*/IsAdvancedShown());
    WndResetTimer(timer, 0);
  }

  static GUI_RESULT QueryFocus(GUI_MESSAGE& message) {
    if (gWindows.CurrentPage == nullptr) return message.Answer(EFI_NOT_STARTED);
    WndForwardMessage(gWindows.CurrentPage, &message);
    return GUI_RESULT_PASS_TO_BASE;
  }

  void PageChanged() {
    if (gTheme.CompactHeader) gPageServices.UpdateHeaderButtons(&window_);
  }

  GUI_RESULT LanguageChanged(GUI_MESSAGE& message) {
    WndSendToDescendants(&window_, GUI_MSG_REFRESH);
    if (GUI_WINDOW* button = WndFindChild(&window_, GUI_CMD_HEADER_LANGUAGE)) {
      WndSetText(button, gPageServices.GetLanguageLabel());
    }
    return message.Answer();
  }

  void DesktopCommand(uint32_t command) {
    switch (command) {
      case GUI_CMD_SAVE_AND_EXIT: ConfirmExit(/*save=*/true); break;
      case GUI_CMD_DISCARD_AND_EXIT: ConfirmExit(/*save=*/false); break;
      case GUI_CMD_GENERAL_HELP: OpenHelp(); break;
      case GUI_CMD_HEADER_CLOCK: gPageServices.OpenDateTimeEditor(); break;
      case GUI_CMD_HEADER_HELP: WndPostMessage(WndPageOrDesktop(), GUI_MSG_KEY, GUI_KEY_F1); break;
      case GUI_CMD_HEADER_CAPTURE: ScreenCapture(); break;
      case GUI_CMD_HEADER_SEARCH: Post(GUI_CMD_OPTION_SEARCH); break;
      case GUI_CMD_HEADER_LANGUAGE: Send(GUI_CMD_OPEN_LANGUAGE_QUESTION); break;
      default: break;
    }
  }

  void OpenHelp() {
    if (std::exchange(state_.HelpOpen, true)) return;
    gPageServices.OpenGeneralHelp();
    state_.HelpOpen = false;
  }

  void ShowChanges(const GUI_MESSAGE& message) {
    if (EngineQuery(ENGINE_QUERY_NOTICE_PENDING, 1, message.P1, message.P2) == 0) return;
    if (std::exchange(state_.NoticeOpen, true)) return;
    gGuiToolkit.CtlMessageBox(nullptr, nullptr, MESSAGE_BOX_CHANGES_ONLY);
    state_.NoticeOpen = false;
  }

  static void Leave() {
    if (gRunState.Entered) GuiLendScreen();
  }

  void Exit(uint64_t code) {
    if (code < GUI_EXIT_SAVE_AND_EXIT || code > GUI_EXIT_SAVE_AND_STAY) return;
    gRunState.ExitCode = static_cast<GUI_EXIT_CODE>(code);
    Post(GUI_MSG_QUIT);
  }

  void SwitchMode(bool advanced) {
    const bool popupListOpen = Send(GUI_CMD_POPUP_LIST_PROBE) == 0;
    if (popupListOpen) return;
    SwitchSetupMode(advanced);
    if (UI_SETTINGS_RECORD* settings = UiSettings()) {
      settings->Flags &= ~UI_SETTINGS_ADVANCED_MODE;
      if (IsAdvancedShown()) settings->Flags |= UI_SETTINGS_ADVANCED_MODE;
    }
  }

  void SettingChanged(uint64_t kind, uint32_t value) {
    if (UiSettings() == nullptr) return;
    if (kind == ENGINE_UI_SETTING_LANGUAGE) ChangeLanguage(value);
    if (kind == ENGINE_UI_SETTING_MOUSE_SPEED) WndSetPointerSpeed(value);
  }

  void ChangeLanguage(uint32_t language) {
    // Asked first: the engine's own index may follow the platform language.
    const bool changed = language != CurrentLanguageIndex();
    SetPlatformLanguage(language);
    if (!changed) return;
    CacheLanguageIndex(language);
    Send(GUI_MSG_LANGUAGE_CHANGED);
    if (gWindows.AdvancedScreen == nullptr) return;
    (gTheme.CompactHeader ? gPageServices.CreateAdvTopBarCompact
                          : gPageServices.CreateAdvTopBar)(gWindows.AdvancedScreen);
  }
};

GUI_RESULT DesktopProc(GUI_MESSAGE& message) { return Desktop(*message.Target).Handle(message); }

}  // namespace

extern constexpr WindowClass kDesktopClass = DefineClass<DesktopState, GUI_CLASS_DEFAULT>(DesktopProc);

void BroadcastSettingChange(uint32_t value) {
  if (const ReentryGuard guard{ENGINE_REQ_SETTING_CHANGED}) {
    WndSendMessage(gWindows.Desktop, ENGINE_REQ_SETTING_CHANGED, value);
    WndPostMessage(gWindows.Desktop, GUI_MSG_LANGUAGE_CHANGED);
  }
}
