// GUI_CLASS_OPTION_BUTTON_TILE: the dashboard's row of hot-key buttons, with themes up to 30.
#include "gui/controls/buttons/button_skins.h"
#include "gui/controls/buttons/image_button.h"
#include "gui/controls/looks.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/strings/string_table.h"
#include "gui/pages/easy/easy_screen.h"
#include "gui/pages/easy/easy_tile.h"
#include "gui/pages/shared/key_glyphs.h"
#include "record/theme_ids.h"

namespace {

struct TopRowButton {
  uint32_t Id;
  THEME_IMAGE KeyImage;
  TextRef Caption;
  ENGINE_NUMBER Gate = {};  // a value that must answer 1

  bool IsShown() const { return Gate == ENGINE_NUMBER{} || EngineQuery(Gate) == 1; }
};

constexpr TopRowButton EASY_TOP_ROW_TABLE[] = {
    {GUI_WND_EASY_HELP, THEME_IMAGE_KEY_HELP, STR_HELP_KEY},
    {GUI_WND_EASY_LANGUAGE, THEME_IMAGE_KEY_LANGUAGE, u"English"},
    {GUI_WND_EASY_DEFAULTS, THEME_IMAGE_KEY_DEFAULTS, STR_LOAD_DEFAULTS_KEY},
    {GUI_WND_EASY_SAVE_AND_EXIT, THEME_IMAGE_KEY_EXIT, STR_SAVE_AND_EXIT_KEY},
    {GUI_WND_EASY_FAVORITES, THEME_IMAGE_KEY_FAVORITES, STR_FAVORITES_KEY, ENGINE_QUERY_FAVORITES_ENABLED},
    {GUI_WND_EASY_FAVORITES, THEME_IMAGE_KEY_LOBBYO, STR_LOBBYO_KEY, ENGINE_QUERY_LOBBYO_MODE},
    {GUI_WND_EASY_SEARCH, THEME_IMAGE_KEY_SEARCH, STR_SEARCH_KEY},
};

void ShowLanguageName(GUI_WINDOW& row) {
  if (GUI_WINDOW* button = WndFindChild(&row, GUI_WND_EASY_LANGUAGE)) WndSetText(button, GuiGetLanguageName());
}

void CreateButtons(GUI_WINDOW& row) {
  int32_t count = 0;
  for (const TopRowButton& entry : EASY_TOP_ROW_TABLE) count += entry.IsShown() ? 1 : 0;
  const GUI_SIZE size = ScaledSkinSize(THEME_IMAGE_SKIN);
  const int32_t gap = (row.Width() - count * size.Width) / (count - 1);

  int32_t x = 0;
  for (const TopRowButton& entry : EASY_TOP_ROW_TABLE) {
    if (!entry.IsShown()) continue;
    if (GUI_WINDOW* button = CtlCreateImageButtonEx(entry.Id, &row, x, 0, size.Width, size.Height, entry.Caption)) {
      button->SubId = GUI_SUB_ID_EASY_TOP_ROW_BUTTON;
      CtlApplyButtonSkin(button);
      SetButtonKeyGlyph(button, entry.KeyImage);
      // Longer translations take two lines on small screens.
      WndSendMessage(button, GUI_MSG_IMAGE_BUTTON_SET_WRAP, true);
    }
    x += size.Width + gap;
  }
  ShowLanguageName(row);
}

void RescaleButtons(GUI_WINDOW& row) {
  for (GUI_WINDOW& button : ChildrenOf(&row)) {
    WndRescale(&button);
    WndPostMessage(&button, GUI_MSG_SET_FONT, 0, GUI_COLOUR_WHITE);
  }
}

GUI_RESULT OptionButtonTileProc(GUI_MESSAGE& message) {
  GUI_WINDOW& row = *message.Target;
  switch (message.Id) {
    case GUI_MSG_CREATE: CreateButtons(row); break;
    case GUI_MSG_REFRESH: ShowLanguageName(row); break;
    case GUI_MSG_NOTIFY_CLICKED: WndPostMessageTo(row.Parent, &message); break;
    case GUI_MSG_SCREEN_RESIZED: RescaleButtons(row); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kTopRowClass =
    DefineClass<GUI_CLASS_OPTION_BUTTON_TILE, GUI_CLASS_EASY_TILE>(OptionButtonTileProc);
