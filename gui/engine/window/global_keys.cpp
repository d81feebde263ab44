// What a key does when the focused window has no use for it.
#include "gui/engine/binding/binding.h"
#include "gui/engine/capture/capture.h"
#include "gui/engine/desktop/desktop.h"
#include "gui/engine/forms/prompt_signatures.h"
#include "gui/engine/lifecycle/run_state.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/focus.h"
#include "gui/engine/window/keyboard.h"
#include "gui/engine/window/messages.h"
#include "gui/engine/window/tree.h"
#include "gui/engine/window/window_system.h"
#include "protocol/gui_toolkit.h"
#include "record/gui_keys.h"
#include "record/gui_message_ids.h"

namespace {

constexpr uint32_t kRestorePreviousValues = 0;
constexpr uint32_t kLoadDefaults = 1;

constinit bool gDumpDebugCounts = false;

struct Keystroke {
  GUI_WINDOW* Window;
  uint32_t Key;
  uint32_t Modifiers;

  bool Alt() const { return (Modifiers & GUI_MOD_ALT) != 0; }
  bool Ctrl() const { return (Modifiers & GUI_MOD_CTRL) != 0; }
  bool Holds(uint32_t modifiers) const { return (Modifiers & modifiers) == modifiers; }
  char16_t Capital() const { return UtilToUpper(GuiKeyCharacter(Key)); }
};

bool PageIs(uint32_t id) { return WndIsAlive(gWindows.CurrentPage) && gWindows.CurrentPage->Id == id; }
bool IsCurrentPage(const GUI_WINDOW* window) { return window != nullptr && window == gWindows.CurrentPage; }

void ReportEscape(GUI_WINDOW* to, const Keystroke& stroke) {
  if (to != nullptr) WndPostMessage(to, GUI_MSG_NOTIFY_ESCAPE, stroke.Window->Id);
}

void ReportModifiers(const Keystroke& stroke) {
  GUI_WINDOW* screen = WndIsVisible(gWindows.AdvancedScreen) ? gWindows.AdvancedScreen : gWindows.EasyScreen;
  if (WndIsVisible(screen)) WndPostMessage(screen, GUI_MSG_MODIFIER_KEY, stroke.Modifiers);
}

void SwitchModeOrLeavePage(const Keystroke& stroke) {
  if (!WndHotkeysAllowed()) {
    if (PageIs(GUI_WND_OPTION_SEARCH) && gWindows.Modal == nullptr) ReportEscape(gWindows.CurrentPage, stroke);
    return;
  }
  WndFlushKeys();
  if (IsCurrentPage(gWindows.EasyScreen)) {
    WndPostMessage(gWindows.EasyScreen, GUI_MSG_NOTIFY_CLICKED, GUI_CMD_EASY_MODE_SWITCH);
  } else if (IsCurrentPage(gWindows.AdvancedScreen)) {
    WndPostMessage(gWindows.Desktop, GUI_MSG_ENGINE_SWITCH_MODE, false);
  } else {
    ReportEscape(gWindows.CurrentPage, stroke);
  }
}

void Escape(const Keystroke& stroke) {
  if (stroke.Holds(GUI_MOD_LEFT_LOGO)) {
    gDumpDebugCounts = !gDumpDebugCounts;
    GuiShowNotice(u"DbgCount Dumping %s", gDumpDebugCounts ? u"Enabled" : u"Disabled");
  } else if (gWindows.Modal != nullptr) {
    ReportEscape(gWindows.Modal, stroke);
  } else if (IsCurrentPage(gWindows.EasyScreen) || IsCurrentPage(gWindows.AdvancedScreen)) {
    WndPostMessage(gWindows.Desktop, GUI_MSG_NOTIFY_CLICKED, GUI_CMD_DISCARD_AND_EXIT);
  } else {
    ReportEscape(gWindows.CurrentPage, stroke);
  }
}

void FanPageOrResolution(const Keystroke& stroke) {
  if (stroke.Alt() && stroke.Ctrl()) {
    WndPostId(stroke.Window, GUI_CMD_RESET_RESOLUTION);
  } else if (stroke.Alt()) {
    ShowDisplayModeList();
  } else if (stroke.Ctrl()) {
    ShowResolutionToggle();
  } else {
    WndPostId(stroke.Window, GUI_CMD_OPEN_FAN_PAGE);
  }
  // A held key must not run the command twice.
  WndFlushKeys();
}

// The fan page has profiles of its own.
void PostProfileCommand(const Keystroke& stroke, uint32_t command) {
  WndPostId(PageIs(GUI_WND_FAN_PAGE) ? gWindows.CurrentPage : stroke.Window, command);
}

// The keys that act even while hot keys are off. False for any other.
bool HandleStandingKey(const Keystroke& stroke) {
  switch (stroke.Key) {
    case GUI_KEY_NONE: ReportModifiers(stroke); return true;
    case GUI_KEY_UP:
    case GUI_KEY_DOWN:
    case GUI_KEY_RIGHT:
    case GUI_KEY_LEFT: WndMoveFocusByArrow(stroke.Window, stroke.Key); return true;
    case GUI_KEY_PAGE_UP:
    case GUI_KEY_PAGE_DOWN: return true;
    case GUI_KEY_ESCAPE: Escape(stroke); return true;
    case GUI_KEY_F1: WndPostMessage(stroke.Window, GUI_MSG_GLOBAL_HELP, stroke.Window->Id); return true;
    case GUI_KEY_F2: SwitchModeOrLeavePage(stroke); return true;
    case GUI_KEY_F3:
      if (!stroke.Holds(GUI_MOD_LEFT_ALT | GUI_MOD_LEFT_CTRL)) return false;
      FormCountPromptSignatures();
      return true;
    case GUI_KEY_F8:
      if (!stroke.Alt()) return false;
      WndPostId(stroke.Window, GUI_CMD_OPEN_RGB_PAGE);
      return true;
    case GUI_KEY_F10:
      if (!WndHotkeysAllowed() && !PageIs(GUI_WND_FAN_PAGE)) return false;
      WndPostMessage(gWindows.Desktop, GUI_MSG_NOTIFY_CLICKED, GUI_CMD_SAVE_AND_EXIT);
      return true;
    case GUI_KEY_F12:
      if (gRunState.StartMode != GUI_START_NORMAL || EngineQuery(ENGINE_QUERY_CAPTURE_KEY_ALLOWED) == 0) return false;
      ScreenCapture();
      return true;
    default: return false;
  }
}

// False for a key that is the engine's to judge.
bool HandleHotkey(const Keystroke& stroke) {
  switch (stroke.Key) {
    case GUI_KEY_F3: PostProfileCommand(stroke, GUI_CMD_SAVE_PROFILE); return true;
    case GUI_KEY_F4: PostProfileCommand(stroke, GUI_CMD_LOAD_PROFILE); return true;
    case GUI_KEY_F5: BroadcastSettingChange(kRestorePreviousValues); return true;
    case GUI_KEY_F6: FanPageOrResolution(stroke); return true;
    case GUI_KEY_F7: BroadcastSettingChange(kLoadDefaults); return true;
    case GUI_KEY_F8: WndPostId(stroke.Window, GUI_CMD_OPEN_BIOS_UPDATE); return true;
    case GUI_KEY_F11:
      if (!gEngine.FavoritesAtEntry) return false;
      gWindowHooks.GoToFavoritesPage();
      return true;
    default:
      if (!stroke.Alt() || stroke.Capital() != u'F') return false;
      WndPostId(stroke.Window, GUI_CMD_OPTION_SEARCH);
      return true;
  }
}

}  // namespace

bool WndHotkeysAllowed() {
  return gRunState.StartMode == GUI_START_NORMAL && gWindows.Modal == nullptr && !PageIs(GUI_WND_OPTION_SEARCH) &&
         !PageIs(GUI_WND_BIOS_UPDATE_PAGE);
}

GUI_RESULT WndHandleGlobalKey(GUI_MESSAGE* message) {
  const Keystroke stroke = {message->Target, message->P1.U32(), message->P2.U32()};
  if (stroke.Key == GUI_KEY_TAB || stroke.Key == GUI_KEY_SHIFT_TAB) {
    return WndMoveFocusByTab(stroke.Window, stroke.Key == GUI_KEY_SHIFT_TAB);
  }
  if (HandleStandingKey(stroke)) return 0;
  if (!WndHotkeysAllowed()) return GUI_RESULT_NOT_ANSWERED;
  if (HandleHotkey(stroke)) return 0;
  return gEngine.Services->HandleHotKey(stroke.Capital(), GuiKeyScanCode(stroke.Key), stroke.Modifiers);
}
