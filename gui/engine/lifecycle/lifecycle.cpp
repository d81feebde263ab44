#include "gui/engine/lifecycle/lifecycle.h"

#include "gui/engine/binding/binding.h"
#include "gui/engine/binding/driver_tables.h"
#include "gui/engine/console/take_over.h"
#include "gui/engine/forms/journal.h"
#include "gui/engine/image/images.h"
#include "gui/engine/image/resources.h"
#include "gui/engine/lifecycle/clock.h"
#include "gui/engine/lifecycle/display.h"
#include "gui/engine/lifecycle/pointer_devices.h"
#include "gui/engine/lifecycle/run_state.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/settings/ui_settings.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/keyboard.h"
#include "gui/engine/window/window.h"
#include "gui/engine/window/window_system.h"
#include "lib/protocols.h"
#include "protocol/setup_services.h"

constinit GUI_RUN_STATE gRunState{};

namespace {

constexpr uint32_t kVersion = 0x5000000;

EFI_STATUS GuiEngineStart() {
  RETURN_IF_ERROR(WndStart());
  RETURN_IF_ERROR(CtlRegisterEvent(ClockWaitEvent()));
  // Whatever mode the display is in will do, should it refuse the preferred one.
  SetClosestDisplayMode(kDesignScreenSize);
  GfxForgetScreenSize();

  LoadPlugins(static_cast<uint32_t>(EngineQuery(ENGINE_QUERY_THEME_NUMBER)));
  if (CurrentTheme() == nullptr) return EFI_NOT_FOUND;
  GfxSetPointerHotspots();
  RETURN_IF_ERROR(CreateScreenBitmaps());
  GfxLoadImageResources();
  OpenPointerDevices();
  WndBindKeyboard();
  return EFI_SUCCESS;
}

void GuiEngineStop() {
  gWindows = {};
  UnloadPlugins();
  ClosePointerDevices();
  GfxUnloadImageResources();
  FreeScreenBitmaps();
  WndStop();
  GfxForgetScreenSize();
}

// Both screens stay hidden until the engine enters the setup.
EFI_STATUS CreateRootWindows() {
  const auto width = static_cast<int32_t>(CurrentScreenSize().Width);
  const auto height = static_cast<int32_t>(CurrentScreenSize().Height);

  GUI_WINDOW* desktop = WndCreate(GUI_WND_DESKTOP, nullptr, 0, 0, width, height, nullptr, 0, GUI_CLASS_DESKTOP);
  if (desktop == nullptr) return EFI_OUT_OF_RESOURCES;
  gWindows.Desktop = desktop;

  gWindows.AdvancedScreen = WndCreate(GUI_WND_ADVANCED_SCREEN, desktop, 0, 0, kDesignWidth, kDesignHeight, nullptr,
                                      GUI_FLAG_CONTROL, GUI_CLASS_MAIN_FRAME);
  WndBringToTop(gWindows.AdvancedScreen);
  if (gRunState.StartMode == GUI_START_NORMAL) {
    gWindows.EasyScreen = WndCreate(GUI_WND_EASY_SCREEN, desktop, 0, 0, width, height, nullptr, GUI_FLAG_VISIBLE,
                                    GUI_CLASS_EASY_MODE_PAGE);
    WndBringToTop(gWindows.EasyScreen);
  }

  gRunState.NextModeSwitch = static_cast<uint32_t>(GetMilliseconds());
  WndShow(desktop, true);
  WndShow(gWindows.AdvancedScreen, false);
  WndShow(gWindows.EasyScreen, false);
  gWindows.CurrentPage = nullptr;
  return EFI_SUCCESS;
}

EFI_STATUS Start(ENGINE_HOST_CALLBACK hostCallback, GUI_START_MODE startMode) {
  gRunState = {.StartMode = startMode};
  gEngine.OptionHelper = TRY(LocateProtocol<SETUP_OPTION_HELPER_PROTOCOL>(gSetupOptionHelperProtocolGuid));
  RETURN_IF_ERROR(EngineExchangeTables(hostCallback));
  // The screens look at the engine's pages while they are being created.
  EngineFetchItems();
  RETURN_IF_ERROR(ClockStart(gEngine.TimerPort, gEngine.TimerWidth));
  LocateGraphicsOutput();
  RETURN_IF_ERROR(UiSettingsLoad());
  RETURN_IF_ERROR(LoadOwnStringTables());
  RETURN_IF_ERROR(GuiEngineStart());
  RETURN_IF_ERROR(ConsoleTakeOver());
  WndSetPointerSpeed(static_cast<uint32_t>(EngineQuery(ENGINE_QUERY_MOUSE_SPEED)));
  return CreateRootWindows();
}

}  // namespace

EFI_STATUS GuiInitialize(ENGINE_HOST_CALLBACK hostCallback, GUI_START_MODE startMode) {
  gRunState.ModeSwitched = false;
  if (gWindows.Desktop != nullptr) return EFI_SUCCESS;
  const EFI_STATUS status = Start(hostCallback, startMode);
  if (IsError(status)) GuiShutdown();
  return status;
}

EFI_STATUS GuiShutdown() {
  // First, while everything still works: this saves the settings, and every window frees what it holds.
  // Unlike WndDestroy it asks nobody, since no window may refuse.
  // Each window is told once; what the window system destroys when it stops is only what lies outside the desktop.
  WndDestroyChildrenUnasked(gWindows.Desktop);
  WndDestroyUnasked(gWindows.Desktop);

  ConsoleGiveBack();
  GuiEngineStop();
  ClockStop();
  ReleaseGraphicsOutput();
  JournalClear(false);
  gPageServices.FreeDynamicPages();
  FreeOwnStringTables();
  UiSettingsDiscard();
  gEngine = {};
  gRunState = {};
  return EFI_SUCCESS;
}

EFI_STATUS GuiGetStartMode(GUI_START_MODE* startMode) {
  if (gWindows.Desktop == nullptr) return EFI_NOT_STARTED;
  if (startMode == nullptr) return EFI_INVALID_PARAMETER;
  *startMode = gRunState.StartMode;
  return EFI_SUCCESS;
}

uint32_t GuiGetVersion() { return kVersion; }
