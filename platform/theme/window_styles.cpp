// Restyles new windows where the setup's own choice lacks a state, or names a colour from outside the palette.
#include <span>

#include "platform/theme/palette.h"
#include "platform/theme/theme.h"
#include "record/gui_message_ids.h"

namespace {

using namespace palette;

// A change to one state of a window. What is 0 stays as it is.
struct Look {
  GUI_STATE State;
  uint32_t Text = 0;
  uint32_t Image = 0;  // as the background
  uint32_t Fill = 0;
  uint32_t Border = 0;
  uint32_t Thickness = 1;
};

constexpr Look kButton[] = {
    {.State = GUI_STATE_DISABLED, .Image = THEME_IMAGE_BUTTON_DISABLED},
    {.State = GUI_STATE_HOVER, .Image = THEME_IMAGE_BUTTON_HOVER},
    {.State = GUI_STATE_PRESSED, .Image = THEME_IMAGE_BUTTON_PRESSED},
    {.State = GUI_STATE_FOCUSED, .Image = THEME_IMAGE_BUTTON_FOCUSED},
};

// A selector item's border is drawn as an underline.
constexpr Look kSelectorItem[] = {
    {.State = GUI_STATE_ALL, .Text = kMuted},
    {.State = GUI_STATE_DISABLED, .Text = kDisabled},
    {.State = GUI_STATE_HOVER, .Text = kWhite, .Border = kOutline, .Thickness = 3},
    {.State = GUI_STATE_SELECTED, .Text = kWhite, .Border = kAccent, .Thickness = 3},
    {.State = GUI_STATE_PRESSED, .Text = kAccent, .Border = kAccent, .Thickness = 3},
    {.State = GUI_STATE_FOCUSED, .Text = kAccentBright, .Border = kAccentBright, .Thickness = 3},
};

constexpr Look kMenuTab[] = {
    {.State = GUI_STATE_HOVER, .Text = kWhite},
    {.State = GUI_STATE_SELECTED, .Text = kWhite},
    {.State = GUI_STATE_PRESSED, .Text = kWhite},
};

// Crumbs and the text blocks between them.
constexpr Look kCrumb[] = {
    {.State = GUI_STATE_NORMAL, .Text = kMuted},
    {.State = GUI_STATE_DISABLED, .Text = kAccent},
    {.State = GUI_STATE_HOVER, .Text = kWhite},
};

// The usual text of a selected row is dark, for the bright selection colour; these lists select on dark art.
constexpr Look kOptionList[] = {{.State = GUI_STATE_SELECTED, .Text = kWhite}};
constexpr Look kPopupList[] = {{.State = GUI_STATE_SELECTED, .Text = kAccent, .Image = THEME_IMAGE_ROW_HOVER}};

constexpr Look kEngineList[] = {{.State = GUI_STATE_DISABLED, .Text = kDisabled}};

// A question row uses its states as a palette: for grey and marked cells, the value box, and the limit marks.
constexpr Look kQuestionRow[] = {
    {.State = GUI_STATE_DISABLED, .Text = kDisabled, .Border = kWarning},
    {.State = GUI_STATE_HOVER, .Text = kAccentBright, .Border = kDanger},
    {.State = GUI_STATE_SELECTED, .Fill = kSunken, .Border = kAccentBright},  // a dark box on the focus band
};

constexpr Look kAccentedText[] = {
    {.State = GUI_STATE_HOVER, .Text = kAccent},
    {.State = GUI_STATE_FOCUSED, .Text = kAccentBright},
};
constexpr Look kBootDevice[] = {
    {.State = GUI_STATE_HOVER, .Text = kWhite, .Image = THEME_IMAGE_ROW_HOVER},
    {.State = GUI_STATE_PRESSED, .Text = kAccentBright, .Image = THEME_IMAGE_ROW_HIGHLIGHT},
};
constexpr Look kField[] = {
    {.State = GUI_STATE_DISABLED, .Border = kLine},
    {.State = GUI_STATE_HOVER, .Border = kMuted},
    {.State = GUI_STATE_FOCUSED, .Border = kAccent},
};
constexpr Look kOutlined[] = {{.State = GUI_STATE_NORMAL, .Border = kOutline}};
constexpr Look kAlwaysOutlined[] = {{.State = GUI_STATE_ALL, .Border = kOutline}};
constexpr Look kRuled[] = {{.State = GUI_STATE_NORMAL, .Border = kLine}};
constexpr Look kCardGroups[] = {{.State = GUI_STATE_NORMAL, .Fill = kCard, .Border = kLine}};
constexpr Look kPlot[] = {{.State = GUI_STATE_NORMAL, .Fill = kSunken}};

constexpr uint16_t kAny = 0xFFFF;

struct Rule {
  uint16_t Class = kAny;
  uint16_t SubId = kAny;
  Generation Since = Generation::Classic;
  std::span<const Look> Looks;
};

constexpr Rule kRules[] = {
    {.SubId = GUI_SUB_ID_HOTKEY_BUTTON, .Looks = kButton},
    {.SubId = GUI_SUB_ID_TOP_BAR_BUTTON, .Looks = kButton},
    {.SubId = GUI_SUB_ID_EASY_TOP_ROW_BUTTON, .Since = Generation::Flat, .Looks = kButton},
    {.Class = GUI_CLASS_IMAGE_BUTTON, .SubId = GUI_SUB_ID_OPTION_POPUP, .Looks = kButton},
    {.SubId = GUI_SUB_ID_SELECTOR_ITEM, .Looks = kSelectorItem},
    {.SubId = GUI_SUB_ID_MENU_TAB, .Looks = kMenuTab},
    {.SubId = GUI_SUB_ID_CRUMB, .Looks = kCrumb},
    {.SubId = GUI_SUB_ID_BOOT_DEVICE_TILE, .Looks = kBootDevice},
    {.Class = GUI_CLASS_LIST_BOX, .SubId = GUI_SUB_ID_OPTION_POPUP, .Looks = kOptionList},
    {.Class = GUI_CLASS_LIST_BOX, .SubId = GUI_SUB_ID_LIST_POPUP, .Looks = kPopupList},
    {.Class = GUI_CLASS_LIST_BOX, .SubId = GUI_SUB_ID_DROP_DOWN, .Looks = kOutlined},
    {.Class = GUI_CLASS_LIST_BOX, .SubId = GUI_SUB_ID_BROWSER_CHILD, .Looks = kRuled},
    {.Class = GUI_CLASS_EDIT, .Looks = kField},
    {.Class = GUI_CLASS_NUMERIC_EDIT, .Looks = kField},
    {.Class = GUI_CLASS_RADIO_BUTTON, .Looks = kAccentedText},
    {.Class = GUI_CLASS_UPDATE_PROGRESS_BUTTON, .Looks = kAccentedText},
    {.Class = GUI_CLASS_OPTION_LIST_POPUP, .Looks = kEngineList},
    {.Class = GUI_CLASS_QUESTION_ROW, .Looks = kQuestionRow},
    {.Class = GUI_CLASS_CARD_PANEL, .Looks = kCardGroups},
    {.Class = GUI_CLASS_HINT_POPUP, .Looks = kAlwaysOutlined},
    {.Class = GUI_CLASS_BOOT_LIST, .Looks = kRuled},
    {.Class = GUI_CLASS_SPD_GRID, .Looks = kRuled},
    {.Class = GUI_CLASS_PERFORMANCE_INDEX_CHART, .Looks = kCardGroups},
    {.Class = GUI_CLASS_TAB_BODY, .Looks = kRuled},
    {.Class = GUI_CLASS_FAN_CURVE_CHART, .Looks = kPlot},
};

bool Applies(const Rule& rule, uint16_t classId, uint16_t subId) {
  return (rule.Class == kAny || rule.Class == classId) && (rule.SubId == kAny || rule.SubId == subId) &&
         ThemeGeneration() >= rule.Since;
}

uint16_t Intern(uint32_t imageId, uint32_t color, uint32_t variant = 0) {
  if (imageId == 0 && color == 0) return GUI_STYLE_KEEP;
  GUI_BITMAP* image = imageId == 0 ? nullptr : Toolkit().GfxGetImage(imageId);
  return static_cast<uint16_t>(Toolkit().GfxInternStyle(image, color, variant));
}

void Apply(const Look& look, GUI_WINDOW& window) {
  const GUI_STYLE_SLOT slot = {.Text = Intern(0, look.Text),
                               .Background = Intern(look.Image, look.Fill),
                               .Icon = GUI_STYLE_KEEP,
                               .Border = Intern(0, look.Border, look.Thickness)};
  Toolkit().WndSetStateStyle(&window, look.State, &slot);
}

// A selector item is given one glyph for all its states; the active ones get the lit twin.
void LightKeyGlyph(GUI_WINDOW& item) {
  const uint16_t plain = item.Styles[GUI_STATE_NORMAL].Icon;
  const GUI_BITMAP* glyph = Toolkit().GuiGetStyleEntry(plain)->Image;
  for (uint32_t key = THEME_KEY_GLYPH_FIRST; glyph != nullptr && key <= THEME_IMAGE_KEY_LOBBYO; ++key) {
    if (Toolkit().GfxGetImage(key) != glyph) continue;
    const uint16_t lit = Intern(key - THEME_KEY_GLYPH_FIRST + THEME_KEY_GLYPH_FIRST_LIT, 0);
    for (const GUI_STATE state : {GUI_STATE_HOVER, GUI_STATE_SELECTED, GUI_STATE_PRESSED, GUI_STATE_FOCUSED}) {
      item.Styles[state].Icon = lit;
    }
  }
}

// The advanced screen's layout leaves no room for the edges of cards, so three of its parts move to the middle of
// theirs.
GUI_POINT ShiftOntoCard(uint16_t classId, uint16_t subId) {
  if (classId == GUI_CLASS_HELP_PANEL) return {0, 24};
  if (classId == GUI_CLASS_CARD_PANEL) return {8, -24};
  return subId == GUI_SUB_ID_TOP_BAR_BUTTON ? GUI_POINT{-11, 15} : GUI_POINT{};
}

void Shift(GUI_WINDOW& window, GUI_POINT design) {
  if (design == GUI_POINT{}) return;
  GUI_MESSAGE move = {.Target = &window, .Id = GUI_MSG_MOVE_BY, .P1 = ScaleX(design.X), .P2 = ScaleY(design.Y)};
  Toolkit().WndSendMessageRecord(&move);
}

}  // namespace

void StyleWindow(GUI_WINDOW* window, uint16_t classId, uint16_t subId, uint32_t /*windowId*/) {
  for (const Rule& rule : kRules) {
    if (!Applies(rule, classId, subId)) continue;
    for (const Look& look : rule.Looks) Apply(look, *window);
    Toolkit().WndMarkDirty(window);
  }
  if (subId == GUI_SUB_ID_SELECTOR_ITEM) LightKeyGlyph(*window);
  if (ThemeGeneration() == Generation::Current) Shift(*window, ShiftOntoCard(classId, subId));
}
