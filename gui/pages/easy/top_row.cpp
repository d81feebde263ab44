// GUI_CLASS_OPTION_BUTTON_TILE: the dashboard's row of hot-key buttons, with themes up to 30.
#include <algorithm>

#include "gui/controls/buttons/button_skins.h"
#include "gui/controls/buttons/image_button.h"
#include "gui/controls/looks.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/image/images.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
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

// Design pixels: what a caption keeps free at either end, and between the key's glyph and the caption. A button
// breaks a caption that comes closer than the least margin, in screen pixels, to its right edge.
constexpr int32_t kCaptionMargin = 16;
constexpr int32_t kLeastMargin = 14;
constexpr int32_t kGlyphGap = 6;
constexpr int32_t kLeastGap = 8;

// As wide as the skin, or as the glyph and the caption on one line with room at their ends.
int32_t WidthFor(const TopRowButton& entry, int32_t skinWidth) {
  const TextRef caption = entry.Id == GUI_WND_EASY_LANGUAGE ? TextRef(GuiGetLanguageName()) : entry.Caption;
  const GUI_BITMAP* glyph = GfxFindImage(entry.KeyImage);
  const int32_t glyphWidth = glyph != nullptr ? GfxScaleX(glyph->Width) + GfxScaleX(kGlyphGap) : 0;
  const int32_t margin = std::max(GfxScaleX(kCaptionMargin), kLeastMargin);
  return std::max(skinWidth, TextSize(caption, nullptr).Width + glyphWidth + 2 * margin);
}

// The buttons share the row: a long translation widens its button into the gaps, as far as they allow.
void CreateButtons(GUI_WINDOW& row) {
  const GUI_SIZE size = ScaledSkinSize(THEME_IMAGE_SKIN);
  int32_t widths[std::size(EASY_TOP_ROW_TABLE)] = {};
  int32_t count = 0;
  int32_t total = 0;
  for (size_t i = 0; i < std::size(EASY_TOP_ROW_TABLE); ++i) {
    if (!EASY_TOP_ROW_TABLE[i].IsShown()) continue;
    widths[i] = WidthFor(EASY_TOP_ROW_TABLE[i], size.Width);
    total += widths[i];
    ++count;
  }
  if (count == 0) return;
  if (count > 1 && row.Width() - total < (count - 1) * GfxScaleX(kLeastGap)) {
    // No room for every caption on one line: the buttons keep the skin's width, and long captions wrap.
    for (int32_t& width : widths) width = width != 0 ? size.Width : 0;
    total = count * size.Width;
  }
  const int32_t gap = count > 1 ? (row.Width() - total) / (count - 1) : 0;

  int32_t x = 0;
  for (size_t i = 0; i < std::size(EASY_TOP_ROW_TABLE); ++i) {
    const TopRowButton& entry = EASY_TOP_ROW_TABLE[i];
    if (!entry.IsShown()) continue;
    if (GUI_WINDOW* button = CtlCreateImageButtonEx(entry.Id, &row, x, 0, widths[i], size.Height, entry.Caption)) {
      button->SubId = GUI_SUB_ID_EASY_TOP_ROW_BUTTON;
      CtlApplyButtonSkin(button);
      SetButtonKeyGlyph(button, entry.KeyImage);
      WndSendMessage(button, GUI_MSG_IMAGE_BUTTON_SET_WRAP, GUI_WRAP_AT_FIRST_BLANK);
    }
    x += widths[i] + gap;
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
