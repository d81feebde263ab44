// Entering the setup, and changing between its easy-mode and advanced-mode screens.
#include "gui/engine/binding/binding.h"
#include "gui/engine/desktop/desktop.h"
#include "gui/engine/lifecycle/clock.h"
#include "gui/engine/lifecycle/lifecycle.h"
#include "gui/engine/lifecycle/run_state.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/settings/ui_settings.h"
#include "gui/engine/util/calendar.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "lib/module.h"

namespace {

constexpr uint32_t kModeSwitchPause = 100;
// The advanced-mode screen's container of the panels beside the page list.
constexpr uint32_t kSidePanelsId = 0xA100CA00;

// The load-line chart appears only beside the options that it explains.
void ShowChildren(GUI_WINDOW* window) {
  for (GUI_WINDOW& child : ChildrenOf(window)) {
    if (child.Id != GUI_WND_LOADLINE_CHART) WndShow(&child, true);
  }
}

bool StartsInAdvancedMode() {
  if (EngineQuery(ENGINE_QUERY_ADVANCED_ONLY) != 0) return true;
  const uint64_t wish = WndSendMessage(gWindows.Desktop, ENGINE_REQ_START_MODE);
  if (wish != ENGINE_START_SAVED) return wish == ENGINE_START_ADVANCED;
  return UiSettings() != nullptr && (UiSettings()->Flags & UI_SETTINGS_ADVANCED_MODE) != 0;
}

// The easy-mode calendar knows only these years.
void ClampSystemYear() {
  EFI_TIME time{};
  if (IsError(gRT->GetTime(&time, nullptr)) || (time.Year >= kFirstCalendarYear && time.Year <= kLastCalendarYear))
    return;
  time.Year = time.Year < kFirstCalendarYear ? kFirstCalendarYear : kLastCalendarYear;
  gRT->SetTime(&time);
}

}  // namespace

void EnterSetup(GUI_MESSAGE& message) {
  GfxForgetScreenSize();
  WndFlushKeys();
  if (GUI_WINDOW* screen = gWindows.AdvancedScreen) {
    WndForwardMessage(screen, &message);
    ShowChildren(screen);
    ShowChildren(WndFindChild(screen, kSidePanelsId));
    WndPostMessage(screen, GUI_CMD_JOURNAL_CLEAR, /*p1=*/true);
  }

  gRunState.Entering = true;
  ApplySavedResolution();
  SwitchSetupMode(StartsInAdvancedMode());
  WndMarkDirty(gWindows.Desktop);
  gRunState.Entering = false;
  gRunState.Entered = true;
  BroadcastPluginEvent(GUI_PLUGIN_EVENT_SETUP_ENTERED);
}

void SwitchSetupMode(bool advanced) {
  const auto now = static_cast<uint32_t>(GetMilliseconds());
  if (now < gRunState.NextModeSwitch) return;
  gRunState.NextModeSwitch = now + kModeSwitchPause;

  // The stand-alone update tool has only the one screen.
  advanced = advanced || gWindows.EasyScreen == nullptr;
  GUI_WINDOW* screen = advanced ? gWindows.AdvancedScreen : gWindows.EasyScreen;
  WndShowPointer(false);
  WndShow(gWindows.AdvancedScreen, advanced);
  WndShow(gWindows.EasyScreen, !advanced);
  WndSetCurrentPage(screen);

  if (!advanced) {
    ClampSystemYear();
    WndSendMessage(gWindows.Desktop, GUI_MSG_LANGUAGE_CHANGED);
  }
  gRunState.EasyShown = !advanced;
  WndSetFocus(screen);

  WndShowPointer(true);
  WndRepaintAllNow();
  gRunState.ModeSwitched = advanced;
}
