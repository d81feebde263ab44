// Changing the resolution under a running setup.
#include "gui/engine/binding/binding.h"
#include "gui/engine/console/take_over.h"
#include "gui/engine/image/images.h"
#include "gui/engine/image/resources.h"
#include "gui/engine/lifecycle/display.h"
#include "gui/engine/lifecycle/lifecycle.h"
#include "gui/engine/lifecycle/pointer_devices.h"
#include "gui/engine/lifecycle/run_state.h"
#include "gui/engine/settings/ui_settings.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/keyboard.h"
#include "gui/engine/window/pointer.h"
#include "gui/engine/window/window.h"

namespace {

SCREEN_SIZE ShownSize() {
  SCREEN_SIZE size{};
  GuiGetScreenResolution(&size.Width, &size.Height);
  return size;
}

void ApplyMouseSpeed() { WndSetPointerSpeed(static_cast<uint32_t>(EngineQuery(ENGINE_QUERY_MOUSE_SPEED))); }

void ChangeResolution(SCREEN_SIZE target) {
  GUI_WINDOW* focus = WndGetFocus();
  WndShowPointer(false);
  GfxUnloadImageResources();
  FreeScreenBitmaps();

  SetClosestDisplayMode(target);
  GfxForgetScreenSize();
  GfxSetPointerHotspots();
  CreateScreenBitmaps();
  GfxLoadImageResources();

  const auto width = static_cast<int32_t>(CurrentScreenSize().Width);
  const auto height = static_cast<int32_t>(CurrentScreenSize().Height);
  WndSetPointerClip(nullptr);
  ApplyMouseSpeed();
  WndSetPointerPosition(width / 2, height / 2);

  WndSendMessage(gWindows.Desktop, GUI_MSG_SCREEN_RESIZED, width, height);
  WndSendToDescendants(gWindows.Desktop, GUI_MSG_SCREEN_RESIZED, width, height);
  WndSendToDescendants(gWindows.Desktop, GUI_MSG_RELOAD_FONT);
  WndShowPointer(true);
  WndRepaintAllNow();
  WndSetFocus(WndIsAlive(focus) ? focus : nullptr);
}

}  // namespace

void ApplySavedResolution() {
  UI_SETTINGS_RECORD* settings = UiSettings();
  SCREEN_SIZE target = kDesignScreenSize;
  if (settings != nullptr && settings->ScreenWidth != 0 && settings->ScreenHeight != 0) {
    target = {settings->ScreenWidth, settings->ScreenHeight};
  }
  if (ShownSize() != target || CurrentScreenSize() != target) ChangeResolution(target);

  if (settings == nullptr) return;
  settings->ScreenWidth = CurrentScreenSize().Width;
  settings->ScreenHeight = CurrentScreenSize().Height;
}

void GuiLendScreen() {
  // The windows keep their layout, so this detour must not count as a change of their size.
  SwitchToClosestMode(kDesignScreenSize);
  ClearScreenBlack();
  RemoveConsoleHooks();
  gRunState.EngineLeft = true;
}

void GuiRetakeScreen() {
  gRunState.EngineLeft = false;
  gRunState.ModeSwitched = false;
  LocateGraphicsOutput();
  SwitchToClosestMode(kDesignScreenSize);
  OpenPointerDevices();
  ApplyMouseSpeed();
  WndBindKeyboard();
  InstallConsoleHooks();
  ApplySavedResolution();
  WndMarkDirty(gWindows.Desktop);
}
