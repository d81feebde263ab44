#include "gui/controls/buttons/button_skins.h"

#include "gui/controls/buttons/image_button.h"
#include "gui/controls/looks.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

constexpr uint32_t kFlatClassicTheme = 14;
constexpr uint32_t kOutlinedClassicTheme = 15;

constexpr GUI_COLOUR kGold = 0xFFFFD800;
constexpr GUI_COLOUR kLightGrey = 0xFFA0A0A0;
constexpr GUI_COLOUR kGrey = 0xFF808080;
constexpr GUI_COLOUR kDarkGrey = 0xFF404040;

constexpr StateLook kClassic[] = {
    {.State = GUI_STATE_ALL, .Text = kGold, .Image = THEME_IMAGE_CLASSIC_SKIN},
    {.State = GUI_STATE_NORMAL, .Text = GUI_COLOUR_WHITE},
    {.State = GUI_STATE_HOVER, .Text = GUI_COLOUR_WHITE, .Image = THEME_IMAGE_CLASSIC_SKIN_BRIGHT},
    {.State = GUI_STATE_SELECTED, .Image = THEME_IMAGE_CLASSIC_SKIN_BRIGHT},
    {.State = GUI_STATE_PRESSED, .Text = kLightGrey, .Image = THEME_IMAGE_CLASSIC_SKIN_DEEP},
    {.State = GUI_STATE_FOCUSED, .Image = THEME_IMAGE_CLASSIC_SKIN_BRIGHT},
};

constexpr StateLook kFlatClassic[] = {
    {.State = GUI_STATE_ALL, .Text = GUI_COLOUR_WHITE, .Image = THEME_IMAGE_CLASSIC_SKIN_FLAT},
    {.State = GUI_STATE_HOVER, .Text = kDarkGrey, .Image = THEME_IMAGE_CLASSIC_SKIN_BRIGHT},
    {.State = GUI_STATE_SELECTED, .Image = THEME_IMAGE_CLASSIC_SKIN_BRIGHT},
    {.State = GUI_STATE_PRESSED, .Text = kLightGrey, .Image = THEME_IMAGE_CLASSIC_SKIN_DEEP},
    {.State = GUI_STATE_FOCUSED, .Image = THEME_IMAGE_CLASSIC_SKIN_BRIGHT},
};

constexpr StateLook kOutlinedClassic[] = {
    {.State = GUI_STATE_ALL, .Text = GUI_COLOUR_WHITE, .Image = THEME_IMAGE_CLASSIC_SKIN_OUTLINED},
    {.State = GUI_STATE_HOVER, .Image = THEME_IMAGE_CLASSIC_SKIN_DEEP},
    {.State = GUI_STATE_SELECTED, .Image = THEME_IMAGE_CLASSIC_SKIN_DEEP},
    {.State = GUI_STATE_PRESSED, .Text = GUI_COLOUR_BLACK, .Image = THEME_IMAGE_CLASSIC_SKIN_BRIGHT},
    {.State = GUI_STATE_FOCUSED, .Text = THEME_COLOR_CLASSIC_SKIN_TEXT_ACTIVE, .Image = THEME_IMAGE_CLASSIC_SKIN_DEEP},
};

// These two go over a background of the caller's.
constexpr StateLook kFlatClassicOverImage[] = {
    {.State = GUI_STATE_ALL, .Text = GUI_COLOUR_WHITE},
    {.State = GUI_STATE_HOVER, .Text = kGold},
    {.State = GUI_STATE_PRESSED, .Text = kGrey},
};

constexpr StateLook kOutlinedClassicOverImage[] = {
    {.State = GUI_STATE_ALL, .Text = GUI_COLOUR_WHITE},
    {.State = GUI_STATE_HOVER, .Text = THEME_COLOR_CLASSIC_SKIN_TEXT_ACTIVE, .Image = THEME_IMAGE_CLASSIC_SKIN_HOVER},
    {.State = GUI_STATE_PRESSED, .Image = THEME_IMAGE_CLASSIC_SKIN_HOVER},
};

void StretchBackground(GUI_WINDOW* button) {
  WndSendMessage(button, GUI_MSG_IMAGE_BUTTON_SET_MODE, GUI_IMAGE_MODE_STRETCH);
}

void ApplySkinPresetDefault(GUI_WINDOW* button) {
  WndSetStateBorder(button, GUI_STATE_ALL, 0, 0);
  StretchBackground(button);
  const auto lit = static_cast<uint32_t>(GuiGetThemeMetric(THEME_METRIC_SKIN_HOVER_IMAGE, THEME_IMAGE_SKIN));
  const StateLook looks[] = {
      {.State = GUI_STATE_NORMAL, .Text = THEME_COLOR_SKIN_TEXT, .Image = THEME_IMAGE_SKIN},
      {.State = GUI_STATE_DISABLED, .Text = THEME_COLOR_TEXT_DISABLED, .Image = THEME_IMAGE_SKIN},
      {.State = GUI_STATE_HOVER, .Text = THEME_COLOR_SKIN_TEXT_HOVER, .Image = lit},
      {.State = GUI_STATE_SELECTED, .Text = THEME_COLOR_SKIN_TEXT_SELECTED, .Image = THEME_IMAGE_SKIN_SELECTED},
      {.State = GUI_STATE_PRESSED, .Text = THEME_COLOR_TEXT_ACTIVE, .Image = THEME_IMAGE_SKIN},
      {.State = GUI_STATE_FOCUSED, .Text = THEME_COLOR_TEXT_FOCUSED, .Image = lit},
  };
  ApplyLooks(button, looks);
}

void ApplySkinPresetTheme14(GUI_WINDOW* button) {
  ApplyLooks(button, kFlatClassic);
  StretchBackground(button);
}

void ApplySkinPresetTheme15(GUI_WINDOW* button) { ApplyLooks(button, kOutlinedClassic); }

void ApplySkinPresetClassic(GUI_WINDOW* button) { ApplyLooks(button, kClassic); }

void SetSkinImageTheme15(GUI_WINDOW* button) { ApplyLooks(button, kOutlinedClassicOverImage); }

}  // namespace

void CtlApplyButtonSkin(GUI_WINDOW* button) {
  if (button == nullptr) return;
  if (gTheme.Modern) {
    ApplySkinPresetDefault(button);
  } else if (gTheme.Number == kFlatClassicTheme) {
    ApplySkinPresetTheme14(button);
  } else if (gTheme.Number == kOutlinedClassicTheme) {
    ApplySkinPresetTheme15(button);
  } else {
    ApplySkinPresetClassic(button);
  }
}

void CtlSetButtonSkinImage(GUI_WINDOW* button, uint32_t imageId) {
  if (button == nullptr) return;
  WndSetStateImage(button, GUI_STATE_ALL, imageId);
  StretchBackground(button);
  if (gTheme.Number == kFlatClassicTheme) ApplyLooks(button, kFlatClassicOverImage);
  if (gTheme.Number == kOutlinedClassicTheme) SetSkinImageTheme15(button);
}
