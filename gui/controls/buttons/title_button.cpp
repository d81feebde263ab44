#include "gui/controls/buttons/title_button.h"

#include "gui/controls/buttons/image_button.h"
#include "gui/controls/looks.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

// Design pixels.
constexpr GUI_SIZE kSize = {188, 70};
constexpr int32_t kDefaultLabelX = 180;
constexpr int32_t kLabelBottom = 139;

constexpr int32_t kCaptionDrop = 4;
constexpr GUI_COLOUR kGold = 0xFFFFD800;
constexpr GUI_COLOUR kLightGrey = 0xFFA0A0A0;
constexpr GUI_COLOUR kGrey = 0xFF808080;

constexpr StateLook kIcons[] = {
    {.State = GUI_STATE_ALL, .Icon = THEME_IMAGE_TITLE_TAB},
    {.State = GUI_STATE_HOVER, .Icon = THEME_IMAGE_TITLE_TAB_HOVER},
    {.State = GUI_STATE_SELECTED, .Icon = THEME_IMAGE_TITLE_TAB_SELECTED},
    {.State = GUI_STATE_FOCUSED, .Icon = THEME_IMAGE_TITLE_TAB_SELECTED},
};

constexpr StateLook kTextOnLight[] = {
    {.State = GUI_STATE_NORMAL, .Text = THEME_COLOR_ROW_TEXT},
    {.State = GUI_STATE_DISABLED, .Text = kLightGrey},
    {.State = GUI_STATE_HOVER, .Text = kLightGrey},
    {.State = GUI_STATE_SELECTED, .Text = THEME_COLOR_ACCENT},
    {.State = GUI_STATE_PRESSED, .Text = kGrey},
    {.State = GUI_STATE_FOCUSED, .Text = THEME_COLOR_ACCENT},
};

constexpr StateLook kTextOnDark[] = {
    {.State = GUI_STATE_NORMAL, .Text = THEME_COLOR_ACCENT}, {.State = GUI_STATE_DISABLED, .Text = kGrey},
    {.State = GUI_STATE_HOVER, .Text = GUI_COLOUR_WHITE},    {.State = GUI_STATE_SELECTED, .Text = kGold},
    {.State = GUI_STATE_PRESSED, .Text = kLightGrey},        {.State = GUI_STATE_FOCUSED, .Text = kGold},
};

}  // namespace

GUI_WINDOW* CtlCreateTitleButton(GUI_WINDOW* parent, int32_t x, int32_t bottom, TextRef caption) {
  const int32_t height = GfxScaleY(kSize.Height);
  GUI_WINDOW* button =
      CtlCreateImageButtonEx(GUI_WND_PAGE_TITLE, parent, x, bottom - height, GfxScaleX(kSize.Width), height, caption);
  if (button == nullptr) return nullptr;
  ApplyLooks(button, kIcons);
  ApplyLooks(button, gTheme.Light ? kTextOnLight : kTextOnDark);
  constexpr uint32_t kAlignment = GUI_ALIGN_CENTER | GUI_ALIGN_BOTTOM;
  WndSendMessage(button, GUI_MSG_BUTTON_SET_OFFSET, 0, kCaptionDrop);
  WndSendMessage(button, GUI_MSG_BUTTON_SET_LAYOUT, kAlignment, kAlignment);
  WndSendMessage(button, GUI_MSG_IMAGE_BUTTON_SET_WRAP, GUI_WRAP_AT_FIRST_BLANK);
  WndSetStateBorder(button, GUI_STATE_ALL, 0, 0);
  WndSendMessage(button, GUI_MSG_IMAGE_BUTTON_SET_ICON_MODE, GUI_ICON_FILL_LONG_SIDE);
  WndSendMessage(button, GUI_MSG_SET_FONT, GfxScaleY(kDefaultTextSize), GUI_COLOUR_WHITE);
  return button;
}

GUI_WINDOW* CtlCreatePageTitleLabel(GUI_WINDOW* parent, TextRef caption) {
  const auto x = static_cast<int32_t>(GuiGetThemeMetric(THEME_METRIC_TITLE_TAB_X, kDefaultLabelX));
  GUI_WINDOW* label = CtlCreateTitleButton(parent, GfxScaleX(x), GfxScaleY(kLabelBottom), caption);
  if (label == nullptr) return nullptr;
  label->SetFlags(GUI_FLAG_FOCUSABLE, false);
  ApplyLook(label, {.State = GUI_STATE_ALL, .Text = THEME_COLOR_HEADER_TEXT, .Icon = THEME_IMAGE_TITLE_TAB});
  WndEnable(label, false);
  return label;
}
