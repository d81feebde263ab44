/*
 * Builds, re-checks and re-fonts a row of tab buttons. No state is kept here: a tab is known by
 * its id, GUI_WND_MENU_TAB plus its index, and is looked up again as a child of the screen. The
 * counts passed in later should therefore match the titles the row was built from.
 */
#include "gui/pages/advanced/menu_tabs.h"

#include "gui/controls/buttons/button_skins.h"
#include "gui/controls/buttons/image_button.h"
#include "gui/controls/buttons/push_button.h"
#include "gui/controls/looks.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "gui/pages/shared/key_glyphs.h"
#include "gui/pages/shared/menu_selector.h"
#include "protocol/setup_engine.h"

void CreateAdvMenuTabs(GUI_WINDOW* screen, std::span<const uint16_t> titles, uint32_t current) {
  // Goes through every possible id, as the old row may have had more tabs than the new one.
  for (uint32_t i = 0; i < ENGINE_TAB_LIST::kMaxTabs; ++i) WndDestroy(WndFindChild(screen, GUI_WND_MENU_TAB + i));

  const auto count = static_cast<int32_t>(titles.size());
  const GUI_SIZE size = ScaledSkinSize(THEME_IMAGE_SKIN);
  // What the tabs leave of the row is shared between them: 1000 pixels and five tabs of 160 give
  // (1000 - 800) / 4 = 50. A lone tab would divide by zero.
  const int32_t gap = count > 1 ? (GfxScaleX(kMenuRowRect.Width()) - count * size.Width) / (count - 1) : 0;
  const int32_t y = GfxScaleY(static_cast<int32_t>(GuiGetThemeMetric(THEME_METRIC_MENU_TABS_Y, kMenuRowRect.Top)));
  int32_t x = GfxScaleX(kMenuRowRect.Left);
  for (uint32_t i = 0; i < titles.size(); ++i, x += size.Width + gap) {
    GUI_WINDOW* tab = CtlCreateImageButtonEx(GUI_WND_MENU_TAB + i, screen, x, y, size.Width, size.Height, titles[i]);
    if (tab == nullptr) return;
    tab->SetFlags(GUI_FLAG_CONTROL, false);
    tab->SubId = GUI_SUB_ID_MENU_TAB;
    CtlApplyButtonSkin(tab);
    SetTabKeyGlyph(tab, TabKeyImage(titles[i]));
    // Longer translations take two lines on small screens.
    WndSendMessage(tab, GUI_MSG_IMAGE_BUTTON_SET_WRAP, GUI_WRAP_AT_FIRST_BLANK);
    if (i == current) WndSendMessage(tab, GUI_MSG_BUTTON_SET_CHECKED, true);
  }
}

void CheckAdvMenuTab(GUI_WINDOW* screen, uint32_t count, uint32_t current) {
  for (uint32_t i = 0; i < count; ++i) {
    GUI_WINDOW* tab = WndFindChild(screen, GUI_WND_MENU_TAB + i);
    if (tab == nullptr) continue;
    // Sent to each tab, so that the one checked before is cleared.
    WndSendMessage(tab, GUI_MSG_BUTTON_SET_CHECKED, i == current);
    WndInvalidate(tab, nullptr, /*now=*/true);
  }
}

void RefontAdvMenuTabs(GUI_WINDOW* screen, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    if (GUI_WINDOW* tab = WndFindChild(screen, GUI_WND_MENU_TAB + i)) {
      WndSendMessage(tab, GUI_MSG_SET_FONT, GfxScaleY(kDefaultTextSize), tab->TextStyle.Colour);
    }
  }
}
