// Text must be readable on whatever the setup puts behind it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/theme/palette.h"
#include "platform/theme/theme.h"

namespace {

// Relative luminance and contrast ratio as WCAG 2 defines them.
double Luminance(GUI_COLOUR color) {
  // Undoes the sRGB curve, since luminance adds up amounts of light and not stored channel values.
  // Channel 10 is 0.039 and takes the straight piece near black; channel 11 is 0.043 and takes the
  // power.
  const auto linear = [](uint8_t channel) {
    const double value = channel / 255.0;
    return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * linear(RedOf(color)) + 0.7152 * linear(GreenOf(color)) + 0.0722 * linear(BlueOf(color));
}

double Contrast(GUI_COLOUR first, GUI_COLOUR second) {
  // The braces matter: this form of minmax returns values, while the one with two arguments would
  // return references to temporaries that are gone by the next line. Sorting also makes the order
  // of the arguments irrelevant.
  const auto [dark, light] = std::minmax({Luminance(first), Luminance(second)});
  // Runs from 1 for equal luminances to 21 for black and white, 1.05 / 0.05. The added 0.05 also
  // keeps black from dividing by zero.
  return (light + 0.05) / (dark + 0.05);
}

struct Pairing {
  const char* Where;
  // Finished colours, whereas Texts holds indices that the loop passes to GetColor. They should be
  // opaque: Luminance ignores alpha, so a wash such as kFaintWash would count as solid white.
  std::vector<GUI_COLOUR> Backgrounds;
  std::vector<THEME_COLOR> Texts;
  // The WCAG AA ratio for text of normal size. Disabled controls lower it to 3.0.
  double Least = 4.5;
};

// Each text of a group is checked on each of its backgrounds, 4 times 13 pairs for the screens. A
// colour therefore belongs in a group only if it must be readable with everything listed opposite.
TEST(ThemeContrast, EveryTextStandsOutFromItsBackgrounds) {
  using namespace palette;
  const Pairing pairings[] = {
      {"screens",
       {kBackdrop, kHeader, kCard, GetColor(THEME_COLOR_PERIPHERALS_BACKGROUND)},
       {THEME_COLOR_TEXT, THEME_COLOR_HEADER_TEXT, THEME_COLOR_LABEL, THEME_COLOR_VALUE, THEME_COLOR_SECTION_TITLE,
        THEME_COLOR_GROUP_HEADER, THEME_COLOR_ROW_TEXT, THEME_COLOR_HELP_TEXT, THEME_COLOR_TILE_CAPTION,
        THEME_COLOR_TILE_PROMPT, THEME_COLOR_TILE_UNIT, THEME_COLOR_CPU_MODE_TEXT, THEME_COLOR_READOUT_TEXT}},
      {"dialogs and hints",
       {GetColor(THEME_COLOR_DIALOG_BACKGROUND), GetColor(THEME_COLOR_HINT_BACKGROUND)},
       {THEME_COLOR_DIALOG_TEXT, THEME_COLOR_DIALOG_TITLE, THEME_COLOR_HELP_KEY, THEME_COLOR_HELP_DESCRIPTION,
        THEME_COLOR_QUESTION_TEXT, THEME_COLOR_SELECTION}},
      {"buttons and highlighted rows",
       {kRaised, kHover, kAccentDeep, kSunken, GetColor(THEME_COLOR_TILE_CAPTION_BAR)},
       {THEME_COLOR_SKIN_TEXT, THEME_COLOR_SKIN_TEXT_HOVER, THEME_COLOR_SKIN_TEXT_SELECTED, THEME_COLOR_TEXT_FOCUSED,
        THEME_COLOR_TEXT_ACTIVE, THEME_COLOR_OPTION_TEXT, THEME_COLOR_OPTION_TEXT_SELECTED,
        THEME_COLOR_ROW_TEXT_FOCUSED, THEME_COLOR_CONTROL_TEXT_PRESSED, THEME_COLOR_TILE_CAPTION_FOCUSED}},
      {"fields and lists",
       {GetColor(THEME_COLOR_FIELD_BACKGROUND), GetColor(THEME_COLOR_FIELD_BACKGROUND_FOCUSED),
        GetColor(THEME_COLOR_DROP_DOWN_BACKGROUND), GetColor(THEME_COLOR_LIST_BACKGROUND),
        GetColor(THEME_COLOR_BROWSER_BACKGROUND), GetColor(THEME_COLOR_HOT_BACKGROUND),
        GetColor(THEME_COLOR_FAN_LIST_HOT)},
       {THEME_COLOR_FIELD_TEXT, THEME_COLOR_FIELD_TEXT_ACTIVE, THEME_COLOR_TEXT, THEME_COLOR_HOT_TEXT}},
      {"selected rows; the classic fan list selects in the text colour",
       {GetColor(THEME_COLOR_SELECTION), GetColor(THEME_COLOR_FAN_LIST_SELECTION), GetColor(THEME_COLOR_TEXT)},
       {THEME_COLOR_SELECTION_TEXT}},
      {"fan handles", {kAccent, kWhite, GetColor(THEME_COLOR_FAN_SMOOTHING)}, {THEME_COLOR_FAN_HANDLE_TEXT}},
      {"progress bars", {GetColor(THEME_COLOR_PROGRESS_TROUGH)}, {THEME_COLOR_PROGRESS_BAR}},
      {"disabled controls",
       {kCard, kDialog, kRaised, GetColor(THEME_COLOR_FIELD_BACKGROUND)},
       {THEME_COLOR_TEXT_DISABLED, THEME_COLOR_CONTROL_TEXT_DISABLED, THEME_COLOR_FIELD_TEXT_DISABLED,
        THEME_COLOR_OPTION_TEXT_DISABLED},
       3.0},
  };
  for (const Pairing& pairing : pairings) {
    for (const GUI_COLOUR background : pairing.Backgrounds) {
      for (const THEME_COLOR text : pairing.Texts) {
        // EXPECT lets the loops go on, so one run reports all failing pairs. The text's index is
        // printed before std::hex and stays decimal; the background follows in hexadecimal, as the
        // palette writes it.
        EXPECT_GE(Contrast(GetColor(text), background), pairing.Least)
            << pairing.Where << ": colour " << text << " on " << std::hex << background;
      }
    }
  }
}

}  // namespace
