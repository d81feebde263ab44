/*
 * Creates the hot-key buttons of the advanced screen in two layouts, one at fixed places and a
 * compact one measured from the right edge. Both go through one helper, which checks the start
 * mode, joins the caption and its key suffix, and puts the new button in the place of an old one
 * with the same id. Positions and sizes are constants that are scaled to the screen just before
 * use.
 */
#include "gui/pages/advanced/top_bar.h"

#include <iterator>

#include "gui/controls/buttons/hotkey_button.h"
#include "gui/engine/lifecycle/run_state.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "gui/pages/advanced/main_frame.h"
#include "lib/strings.h"
#include "protocol/gui_toolkit.h"
#include "record/theme_ids.h"

namespace {

constexpr int32_t kY = 952;
constexpr int32_t kHeight = 44;
constexpr int32_t kGap = 8;
constexpr uint32_t kFanPageTitle = 2395;

// A null Name gives a button without a caption. KeySuffix is appended in either case, so a button
// without one has an empty text there, not null.
struct TopBarButton {
  uint32_t Id;
  TextRef Name;
  const char16_t* KeySuffix;
  THEME_IMAGE KeyImage;
};

constexpr TopBarButton kFanPage = {GUI_WND_ADV_FAN_PAGE, kFanPageTitle, u" [F6]", THEME_IMAGE_KEY_FAN};
constexpr TopBarButton kUpdate = {GUI_WND_ADV_UPDATE, u"Mirelo", u" [F8]", THEME_IMAGE_KEY_UPDATE};
constexpr TopBarButton kHelp = {GUI_WND_ADV_HELP, STR_HELP_KEY, u"", THEME_IMAGE_KEY_HELP};
constexpr TopBarButton kSearch = {GUI_WND_ADV_SEARCH, nullptr, u"", THEME_IMAGE_KEY_SEARCH};

GUI_WINDOW* CreateTopBarButton(GUI_WINDOW* screen, const TopBarButton& which, int32_t x, int32_t width) {
  if (gRunState.StartMode != GUI_START_NORMAL) return nullptr;
  char16_t caption[33] = {};
  GuiCopyString(which.Name, caption, std::size(caption));
  StrAppend(caption, which.KeySuffix);

  // The old button has to go first: afterwards two children would have the same id, and the lookup
  // could find the new one.
  WndDestroy(WndFindChild(screen, which.Id));
  GUI_WINDOW* button = CreateHotkeyButton(which.Id, screen, x, GfxScaleY(kY), width, GfxScaleY(kHeight),
                                          which.Name ? &caption[0] : nullptr, which.KeyImage);
  if (button == nullptr) return nullptr;
  button->SetFlags(GUI_FLAG_FOCUSABLE, false);
  button->SubId = GUI_SUB_ID_TOP_BAR_BUTTON;
  WndBringToTop(button);
  return button;
}

}  // namespace

void CreateAdvTopBar(GUI_WINDOW* screen) {
  constexpr int32_t kFirstX = 1300;
  constexpr int32_t kWidth = 164;
  constexpr int32_t kSearchX = 1814;
  constexpr int32_t kSearchWidth = 66;
  constexpr int32_t kFanPageFont = 20;

  // Before scaling, the three wide buttons start at 1300, 1472 and 1644, each 164 + 8 after the
  // last. The third ends at 1808, just short of the search button at 1814.
  if (GUI_WINDOW* fan = CreateTopBarButton(screen, kFanPage, GfxScaleX(kFirstX), GfxScaleX(kWidth))) {
    // The message sets font and colour together, so the button's present colour is handed back to
    // keep it.
    WndSendMessage(fan, GUI_MSG_SET_FONT, GfxScaleY(kFanPageFont), fan->TextStyle.Colour);
  }
  CreateTopBarButton(screen, kUpdate, GfxScaleX(kFirstX + kWidth + kGap), GfxScaleX(kWidth));
  CreateTopBarButton(screen, kHelp, GfxScaleX(kFirstX + 2 * (kWidth + kGap)), GfxScaleX(kWidth));
  CreateTopBarButton(screen, kSearch, GfxScaleX(kSearchX), GfxScaleX(kSearchWidth));
}

void CreateAdvTopBarCompact(GUI_WINDOW* screen) {
  constexpr int32_t kWidth = 200;
  constexpr int32_t kRightMargin = 56;

  // Placed from right to left. On an unscaled screen 1920 wide, the update button starts at 1920 -
  // 200 - 56 = 1664 and the fan button at 1664 - 208 = 1456.
  const int32_t x = screen->Width() - GfxScaleX(kWidth) - GfxScaleX(kRightMargin);
  CreateTopBarButton(screen, kUpdate, x, GfxScaleX(kWidth));
  CreateTopBarButton(screen, kFanPage, x - GfxScaleX(kWidth + kGap), GfxScaleX(kWidth));
}
