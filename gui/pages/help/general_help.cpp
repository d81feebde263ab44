/*
 * Shows a modal window that lists keys and their effects, drawn from one constant table. A row
 * appears only if it suits the screen mode and its gate, if it has one, answers 1. The same test
 * serves three steps: measuring the key column, sizing the dialog on creation, and painting. The
 * rows therefore fill the measured height as long as the answers stay the same while the window is
 * open.
 */
#include "gui/pages/help/general_help.h"

#include <algorithm>

#include "gui/controls/dialogs/dialog.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/window/window.h"
#include "gui/pages/help/striped_rows.h"
#include "gui/pages/shared/painter.h"
#include "lib/print.h"

namespace {

constexpr uint32_t GUI_WND_GENERAL_HELP = 0x19590726;

// In design pixels.
constexpr int32_t kRowHeight = 40;
constexpr int32_t kKeyX = 24;
constexpr int32_t kDescriptionX = 184;
constexpr int32_t kTopGap = 8;

// Strings of the engine.
constexpr uint32_t kClickCaption = 2698;
constexpr uint32_t kLeftRightCaption = 2712;
constexpr uint32_t kUpDownCaption = 2714;
constexpr uint32_t kEnterCaption = 2716;

enum class Mode : uint8_t { Both, Advanced, Easy };

// Key may be a string id, a literal or null; the null one goes with a KeyImage. The defaults
// describe a row for both modes without a gate.
struct HelpRow {
  TextRef Key;
  uint32_t Description;
  Mode Only = Mode::Both;
  ENGINE_NUMBER Gate = {};  // a value that must answer 1
  uint32_t KeyImage = 0;    // in place of the caption
};

// The order here is the order on the screen. F2 has a row for each mode, so one of the two shows
// at a time. Other keys that appear twice are told apart by their gates.
constexpr HelpRow GENERAL_HELP_TABLE[] = {
    {kClickCaption, STR_SELECT},
    {nullptr, STR_MOVE_CURSOR, Mode::Easy, {}, THEME_IMAGE_ARROW_KEY_CAPS},
    {STR_TAB_KEYS, STR_MOVE_CURSOR_SEQUENTIALLY, Mode::Easy},
    {kLeftRightCaption, STR_SELECT_SCREEN, Mode::Advanced},
    {kUpDownCaption, STR_SELECT_ITEM, Mode::Advanced},
    {STR_PAGE_KEYS, STR_PAGE_UP_PAGE_DOWN, Mode::Advanced},
    {kEnterCaption, STR_HINT_SELECT, Mode::Advanced},
    {u"+/-/PU/PD", STR_CHANGE_OPTION, Mode::Advanced},
    {u"F1", STR_HELP},
    {u"F2", STR_ADVANCED_MODE, Mode::Easy},
    {u"F2", STR_HINT_EASY_MODE, Mode::Advanced},
    {u"F3", STR_SAVE_PROFILE},
    {u"F4", STR_LOAD_PROFILE},
    {u"F5", STR_PREVIOUS_VALUES},
    {u"F6", STR_VENTIRO, Mode::Both, ENGINE_QUERY_FAN_PAGE_AVAILABLE},
    {u"F7", STR_OPTIMIZED_DEFAULTS},
    {u"F8", STR_HINT_MIRELO},
    {u"F10", STR_HINT_SAVE_EXIT},
    {u"F11", STR_GO_TO_FAVORITES_PAGE, Mode::Both, ENGINE_QUERY_FAVORITES_ENABLED},
    {u"Insert", STR_TOGGLE_FAVORITE, Mode::Advanced, ENGINE_QUERY_FAVORITES_ENABLED},
    {u"F11", STR_GO_TO_LOBBYO_PAGE, Mode::Both, ENGINE_QUERY_LOBBYO_MODE},
    {u"Insert", STR_TOGGLE_LOBBYO, Mode::Advanced, ENGINE_QUERY_LOBBYO_MODE},
    {u"F12", STR_HINT_PRINT_SCREEN},
    {u"Ctrl-S", STR_HINT_SPD_INFO, Mode::Both, ENGINE_QUERY_SPD_INFO},
    {u"ESC", STR_HINT_EXIT},
};

// An empty gate skips the engine query. An advanced screen that is absent or hidden counts as easy
// mode. In that case an Easy row compares false == false and shows, while an Advanced row compares
// true == false and does not.
bool GeneralHelpRowShown(const HelpRow& row) {
  if (row.Gate != ENGINE_NUMBER{} && EngineQuery(row.Gate) != 1) return false;
  const bool advanced = gWindows.AdvancedScreen != nullptr && gWindows.AdvancedScreen->Has(GUI_FLAG_VISIBLE);
  return row.Only == Mode::Both || (row.Only == Mode::Advanced) == advanced;
}

// Puts a key's text in brackets. The sizes belong together: 29 characters and a terminator fill
// the inner buffer, and two brackets more make the 32 of Text. Enlarge both or neither.
struct KeyCaption {
  explicit KeyCaption(const HelpRow& row) {
    char16_t key[30] = {};
    GuiCopyString(row.Key, key, std::size(key));
    Print(Text, u"[%s]", key);
  }
  char16_t Text[32];
};

// A long key caption pushes the descriptions to the right.
int32_t DescriptionX() {
  int32_t x = GfxScaleX(kDescriptionX);
  for (const HelpRow& row : GENERAL_HELP_TABLE) {
    // Asks for one margin before the caption and one after it. Unscaled, a caption 150 wide needs
    // 48 + 150 = 198 and moves the column from 184 to 198. Hidden rows have no say.
    if (GeneralHelpRowShown(row)) x = std::max(x, GfxScaleX(2 * kKeyX) + TextSize(KeyCaption(row).Text, nullptr).Width);
  }
  return x;
}

void LayOut(GUI_WINDOW& window) {
  GUI_SIZE content = {0, GfxScaleY(kTopGap)};
  for (const HelpRow& row : GENERAL_HELP_TABLE) {
    if (!GeneralHelpRowShown(row)) continue;
    content.Width = std::max(content.Width, TextSize(row.Description, nullptr).Width);
    content.Height += GfxScaleY(kRowHeight);
  }
  // Until here the width is that of the widest description. Now the key column goes in front and a
  // margin behind: unscaled, 184 + 300 + 24 = 508.
  content.Width += DescriptionX() + GfxScaleX(kKeyX);
  CtlFitAndCenterDialog(&window, content);
  SetStripePalette(window, {});
  // LayOut creates no controls, so the window itself takes the focus.
  DialogSetDefaultFocus(window, &window);
}

void PaintRows(Painter& painter, GUI_WINDOW& window) {
  const Look keys = LookOf(window.Styles[GUI_STATE_NORMAL]);
  const Look descriptions = LookOf(window.Styles[GUI_STATE_PRESSED]);
  GUI_RECT list = DialogContentRect(window);
  list.Top += GfxScaleY(kTopGap);
  const int32_t height = GfxScaleY(kRowHeight);
  const int32_t keyX = list.Left + GfxScaleX(kKeyX);
  const int32_t descriptionX = list.Left + DescriptionX();

  // Counts painted rows, not table rows, so that hidden entries leave no hole and the stripes
  // still alternate.
  int32_t shown = 0;
  for (const HelpRow& row : GENERAL_HELP_TABLE) {
    if (!GeneralHelpRowShown(row)) continue;
    const GUI_RECT rect = GUI_RECT::At(list.Left, list.Top + shown * height, list.Width(), height);
    PaintStripe(&painter, rect, shown++);
    const int32_t y = rect.Top + (height - painter.LineHeight()) / 2;
    row.KeyImage != 0 ? painter.Image(row.KeyImage, keyX, y) : painter.Text(keyX, y, KeyCaption(row).Text, keys.Text);
    painter.Text(descriptionX, y, row.Description, descriptions.Text);
  }
  // Drawn last, over the stripes, which reach to the edges of the list.
  if (keys.HasBorder) GfxDrawSkinBorder(&painter, &keys.Border, &list);
}

GUI_RESULT GeneralHelpProc(GUI_MESSAGE& message) {
  if (message.Id == GUI_MSG_CREATE) LayOut(*message.Target);
  // Creation also goes on to the base class after the layout; painting is the one message that is
  // answered here.
  if (message.Id != GUI_MSG_PAINT) return GUI_RESULT_PASS_TO_BASE;
  WndCallBaseClass(GUI_CLASS_HELP_PAGE, &message);
  if (Painter painter(message); painter) PaintRows(painter, *message.Target);
  return message.Answer();
}

}  // namespace

extern constexpr WindowClass kGeneralHelpClass = DefineClass<GUI_CLASS_HELP_PAGE, GUI_CLASS_DIALOG>(GeneralHelpProc);

void OpenGeneralHelp() {
  // The guard lives until the function returns, which is after the modal run, so a second call
  // meanwhile finds it taken and leaves.
  const ReentryGuard guard{STR_GENERAL_HELP};
  if (!guard) return;
  GUI_WINDOW* window = CtlCreateDialog(GUI_WND_GENERAL_HELP, STR_GENERAL_HELP, GUI_CLASS_HELP_PAGE);
  if (window == nullptr) return;
  // Set before the modal run, because the window has no child that could hold the keyboard focus
  // in its place.
  window->SetFlags(GUI_FLAG_FOCUSABLE, true);
  WndRunModal(window);
}
