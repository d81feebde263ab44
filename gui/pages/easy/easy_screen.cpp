#include "gui/pages/easy/easy_screen.h"

#include <utility>

#include "gui/controls/buttons/hotkey_button.h"
#include "gui/controls/buttons/mode_buttons.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/desktop/desktop.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/settings/ui_settings.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window_system.h"
#include "gui/pages/advanced/top_bar.h"
#include "gui/pages/easy/easy_tile.h"
#include "gui/pages/fans/fan_page.h"
#include "gui/pages/settings/password_change.h"
#include "gui/pages/shared/key_glyphs.h"
#include "gui/pages/shared/menu_selector.h"
#include "gui/pages/shared/painter.h"
#include "lib/protocols.h"
#include "protocol/rgb_led.h"
#include "protocol/setup_services.h"

namespace {

constexpr EASY_TILE kFramedTiles[] = {EASY_TILE_SYSTEM_INFO, EASY_TILE_QUICK_ACCESS, EASY_TILE_MEMORY,
                                      EASY_TILE_PERIPHERALS, EASY_TILE_FAN,          EASY_TILE_BOOT_SEQUENCE};

// A click that only stands for a key or a global command.
struct Shortcut {
  uint32_t Click;
  uint32_t Message;
  uint32_t Key = 0;
};

constexpr Shortcut kShortcuts[] = {
    {GUI_WND_EASY_HELP, GUI_MSG_KEY, GUI_KEY_F1},           {GUI_WND_EASY_DEFAULTS, GUI_MSG_KEY, GUI_KEY_F7},
    {GUI_WND_EASY_SAVE_AND_EXIT, GUI_MSG_KEY, GUI_KEY_F10}, {GUI_WND_EASY_FAVORITES, GUI_MSG_KEY, GUI_KEY_F11},
    {GUI_WND_EASY_ADVANCED_MODE, GUI_MSG_KEY, GUI_KEY_F2},  {GUI_WND_EASY_SEARCH, GUI_CMD_OPTION_SEARCH},
    {GUI_WND_EASY_UPDATE, GUI_CMD_OPEN_BIOS_UPDATE},        {GUI_CMD_EASY_UPDATE, GUI_CMD_OPEN_BIOS_UPDATE},
    {GUI_WND_EASY_SPD_SETUP, GUI_CMD_OPEN_SPD_SETUP},       {GUI_WND_EASY_SPD_INFO, GUI_CMD_OPEN_SPD_INFO},
};

// Under the tiles' bottom right corner, in design pixels; only on a board whose LEDs can be set.
constexpr GUI_BOX kLightingButton = {1640, 1014, 240, 48};

void CreateLightingButton(GUI_WINDOW& screen) {
  if (!IsProtocolInstalled(gRgbLedProtocolGuid)) return;
  CreateHotkeyButton(GUI_WND_EASY_LIGHTING, &screen, GfxScaleX(kLightingButton.X), GfxScaleY(kLightingButton.Y),
                     GfxScaleX(kLightingButton.Width), GfxScaleY(kLightingButton.Height), STR_GLIMMORA, 0);
}

void SwitchToAdvancedMode() {
  const ReentryGuard guard{GUI_WND_EASY_MODE_SWITCH};
  if (!guard) return;
  WndSendToDescendants(gWindows.Desktop, GUI_MSG_CLOSE_DIALOG);
  SwitchSetupMode(/*advanced=*/true);
  if (UI_SETTINGS_RECORD* settings = UiSettings()) {
    settings->Flags &= ~UI_SETTINGS_ADVANCED_MODE;
    if (gWindows.AdvancedScreen != nullptr && gWindows.AdvancedScreen->Has(GUI_FLAG_VISIBLE))
      settings->Flags |= UI_SETTINGS_ADVANCED_MODE;
  }
}

void ChooseLanguage() {
  WndSendId(gWindows.Desktop, GUI_CMD_OPEN_LANGUAGE_QUESTION);
  if (gWindows.AdvancedScreen != nullptr)
    (gTheme.CompactHeader ? CreateAdvTopBarCompact : CreateAdvTopBar)(gWindows.AdvancedScreen);
}

void EasyModeCommand(GUI_WINDOW& screen, uint32_t id) {
  for (const Shortcut& shortcut : kShortcuts) {
    if (shortcut.Click == id) WndPostMessage(&screen, shortcut.Message, shortcut.Key);
  }
  switch (id) {
    case GUI_WND_EASY_LANGUAGE: ChooseLanguage(); break;
    case GUI_WND_FAN_TILE_BUTTON: OpenFanControlPage(); break;
    case GUI_WND_EASY_LIGHTING: gWindowHooks.OpenRgbLightingPage(); break;
    case GUI_WND_EASY_MODE_SWITCH: SwitchToAdvancedMode(); break;
    case GUI_WND_EASY_EXIT: WndPostMessage(screen.Parent, GUI_MSG_NOTIFY_CLICKED, GUI_CMD_SAVE_AND_EXIT); break;
    case GUI_CMD_ADMINISTRATOR_PASSWORD: PasswordChangeFlow(ENGINE_PASSWORD_ADMINISTRATOR); break;
    case GUI_CMD_USER_PASSWORD: PasswordChangeFlow(ENGINE_PASSWORD_USER); break;
    case GUI_CMD_EASY_LOAD_DEFAULTS: BroadcastSettingChange(1); break;
    default: break;
  }
}

EFI_STATUS CreateEasyTiles(GUI_WINDOW& screen) {
  SETUP_FORM_LIST forms{};
  const EFI_STATUS status = gEngine.OptionHelper->GetEasyForms(&forms);
  for (uint16_t i = 0; i < EASY_TILE_COUNT && !IsError(status); ++i) {
    if (i != EASY_TILE_UNUSED) CreateEasyTile(screen, EASY_TILE{i}, i < forms.Count ? forms.FormIds[i] : 0);
  }
  WndPostId(&screen, GUI_MSG_REFRESH);
  CtlCreateModeSplitButton(&screen, GUI_WND_EASY_MODE_SWITCH);
  CreateLightingButton(screen);
  return status;
}

void FillSelector(GUI_WINDOW* selector) {
  const auto add = [&](uint32_t id, uint32_t image, TextRef caption) {
    WndSendMessage4(selector, GUI_MSG_SELECTOR_ADD_ITEM, id, image, caption, false);
  };
  const bool lobbyo = EngineQuery(ENGINE_QUERY_LOBBYO_MODE) != 0;
  add(GUI_WND_EASY_FAVORITES, FavoritesKeyImage(), lobbyo ? STR_LOBBYO_KEY : STR_FAVORITES_KEY);
  add(GUI_WND_EASY_DEFAULTS, THEME_IMAGE_KEY_DEFAULTS, STR_LOAD_DEFAULTS_KEY);
  add(GUI_WND_EASY_SAVE_AND_EXIT, THEME_IMAGE_KEY_EXIT, STR_SAVE_AND_EXIT_KEY);
  add(GUI_SELECTOR_SEPARATOR, THEME_IMAGE_SELECTOR_SEPARATOR, nullptr);
  add(GUI_WND_EASY_UPDATE, THEME_IMAGE_KEY_UPDATE, STR_MIRELO_KEY);
  add(GUI_WND_EASY_SPD_INFO, THEME_IMAGE_KEY_SPD_INFO, STR_SPD_INFO_BUTTON);
  add(GUI_WND_EASY_SPD_SETUP, THEME_IMAGE_KEY_SPD_SETUP, STR_SPD_SETUP);
}

struct EasyScreenState {
  static constexpr uint16_t kClass = GUI_CLASS_EASY_MODE_PAGE;
  bool Built;
  // Tiles replace their controls, and a released record may come back as any window.
  GUI_WINDOW* LastFocus;
  uint32_t LastFocusId;
};

class EasyScreen : public WindowWith<EasyScreenState> {
 public:
  using WindowWith::WindowWith;

  // One loop step after creation, when the engine's forms can be read.
  GUI_RESULT Build(GUI_MESSAGE& message) {
    if (std::exchange(state_.Built, true)) return GUI_RESULT_PASS_TO_BASE;
    const EFI_STATUS status = CreateEasyTiles(window_);
    if (GUI_WINDOW* row = Tile(EASY_TILE_TOP_ROW); row != nullptr && gTheme.CompactHeader) FillSelector(row);
    Post(GUI_MSG_ASSIGN_TAB_ORDER);
    if (WndIsVisible(&window_)) WndSetFocus(&window_);
    return message.Answer(status);
  }

  void Paint(const GUI_MESSAGE& message) const {
    Painter painter(message);
    if (!painter) return;
    for (const EASY_TILE index : kFramedTiles) {
      if (const GUI_WINDOW* tile = Tile(index))
        EasyDrawTileFrame(&painter, tile->Rect, GuiGetThemeColor(THEME_COLOR_SEPARATOR));
    }
  }

  void Resize(int32_t width, int32_t height) const {
    WndSetBounds(&window_, 0, 0, width, height);
    for (GUI_WINDOW& child : ChildrenOf(&window_)) {
      if (child.Id - GUI_WND_EASY_TILE >= EASY_TILE_COUNT) WndRescale(&child);
    }
    if (Has(GUI_FLAG_VISIBLE) && gWindows.Modal == nullptr && !WndIsAlive(WndGetFocus())) WndSetFocus(&window_);
  }

  GUI_RESULT QueryFocus(GUI_MESSAGE& message) const {
    if (!Has(GUI_FLAG_VISIBLE)) return GUI_RESULT_PASS_TO_BASE;
    if (CanRestoreFocus()) {
      message.Out = state_.LastFocus;
      return message.Answer();
    }
    if (GUI_WINDOW* fan = Tile(EASY_TILE_FAN)) WndForwardMessage(fan, &message);
    return message.IsAnswered() ? GUI_RESULT_HANDLED : GUI_RESULT_PASS_TO_BASE;
  }

  // Dialogs are children of the screen too, but do not count.
  void RememberFocus(GUI_WINDOW* focus) {
    if (!IsInTile(focus)) return;
    state_.LastFocus = focus;
    state_.LastFocusId = focus->Id;
  }

 private:
  GUI_WINDOW* Tile(EASY_TILE index) const { return FindEasyTile(&window_, index); }

  bool IsInTile(const GUI_WINDOW* window) const {
    while (WndIsAlive(window) && window->Parent != &window_) window = window->Parent;
    return WndIsAlive(window) && window->Id - GUI_WND_EASY_TILE < EASY_TILE_COUNT;
  }

  bool CanRestoreFocus() const {
    const GUI_WINDOW* last = state_.LastFocus;
    return IsInTile(last) && last->Id == state_.LastFocusId && WndIsVisible(last) && WndIsEnabled(last);
  }
};

GUI_RESULT EasyModeScreenProc(GUI_MESSAGE& message) {
  EasyScreen screen(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: WndPostId(message.Target, GUI_MSG_UPDATE_TAB_ORDER); break;
    case GUI_MSG_UPDATE_TAB_ORDER: return screen.Build(message);
    case GUI_MSG_PAINT: screen.Paint(message); break;
    case GUI_MSG_SCREEN_RESIZED: screen.Resize(message.P1.Int(), message.P2.Int()); break;
    case GUI_MSG_QUERY_FOCUS: return screen.QueryFocus(message);
    case GUI_MSG_NAV_QUERY: message.Out = message.Target; return message.Answer();
    case GUI_MSG_NOTIFY_CLICKED: EasyModeCommand(*message.Target, message.P1.U32()); return message.Answer();
    case GUI_MSG_NOTIFY_CHILD_FOCUSED: screen.RememberFocus(message.P2.As<GUI_WINDOW*>()); break;
    // Sent when the screen is current again: a page may have changed what quick access shows.
    case GUI_MSG_ASSIGN_TAB_ORDER:
      for (GUI_WINDOW& tile : ChildrenOf(message.Target)) {
        if (WndIsClass(&tile, GUI_CLASS_QUICK_ACCESS_PANEL)) WndPostId(&tile, GUI_MSG_REFRESH);
      }
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kEasyScreenClass = DefineClass<EasyScreenState, GUI_CLASS_DEFAULT>(EasyModeScreenProc);
