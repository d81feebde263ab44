// Where the theme's layout departs from the setup's defaults.
#include <iterator>

#include "platform/theme/palette.h"
#include "platform/theme/theme.h"

namespace {

constexpr int32_t kHeaderHeight = 88;
constexpr uint64_t kHeaderControlY = 22;
constexpr uint64_t kModeButtonHalf = 200;
constexpr uint64_t kCentredModeButtonX = 760;
constexpr uint64_t kClassicModeButtonX = 1180;  // the screen's title has the centre
constexpr uint64_t kPageTitleX = 780;

// The setup's least dialog height suits the classic frame, whose margins take this much of it. Our thinner frame would
// leave the rest as empty space under a short dialog's buttons, so it keeps only what the classic frame leaves inside.
constexpr uint64_t kClassicDialogFrameHeight = 220;

// The only one of our themes that shows its titles as pictures.
constexpr uint32_t kPictureTitlesTheme = 14;

// As the bar images of the ranks are drawn.
uint32_t RankColor(uint64_t rank) {
  constexpr uint32_t kPodium[] = {palette::kAccentBright, palette::kAccent, palette::kAccentMid};
  return rank < std::size(kPodium) ? kPodium[rank] : palette::kDisabled;
}

constexpr GUI_RECT DesignRect(uint64_t selector) {
  switch (selector) {
    case THEME_RECT_HEADER: return GUI_RECT::At(0, 0, 1920, kHeaderHeight);
    case THEME_RECT_CONTENT: return GUI_RECT::At(260, 180, 1400, 760);
    case THEME_RECT_BACK_BUTTON: return GUI_RECT::At(1720, 1004, 160, 68);
    default: return {};
  }
}

}  // namespace

uint64_t GetMetric(uint64_t metric, uint64_t argument) {
  const bool classic = ThemeGeneration() == Generation::Classic;
  const bool onCards = ThemeGeneration() == Generation::Current;
  switch (metric) {
    case THEME_METRIC_SKIN_HOVER_IMAGE: return THEME_IMAGE_BUTTON_HOVER;
    case THEME_METRIC_READOUT_HIGHLIGHT_IMAGE: return THEME_IMAGE_ROW_HIGHLIGHT;
    case THEME_METRIC_MODE_BUTTON_X: return classic ? kClassicModeButtonX : kCentredModeButtonX;
    case THEME_METRIC_MODE_BUTTON_Y:
    case THEME_METRIC_PAGE_TITLE_Y: return kHeaderControlY;
    case THEME_METRIC_MODE_BUTTON_WIDTH: return 2 * kModeButtonHalf;
    case THEME_METRIC_MODE_BUTTON_SECOND_HALF: return kModeButtonHalf;
    case THEME_METRIC_PAGE_TITLE_X: return kPageTitleX;
    case THEME_METRIC_DIALOG_MIN_HEIGHT:
      return classic ? argument : argument - kClassicDialogFrameHeight + kTitledDialogFrameHeight;
    case THEME_METRIC_TEXT_TITLES: return classic && gProvider.Number != kPictureTitlesTheme ? 1 : 0;
    case THEME_METRIC_TILE_FRAME_LINES: return onCards ? 0 : 1;
    case THEME_METRIC_HELP_PANEL_HEIGHT: return onCards ? argument * 4 / 5 : argument;
    case THEME_METRIC_CARD_GROUPS: return onCards ? 0 : 1;
    case THEME_METRIC_ROW_STRIPES: return uint64_t{palette::kFaintWash} << 32 | palette::kWash;
    case THEME_METRIC_RANK_COLOR: return RankColor(argument);
    default: return argument;
  }
}

void GetLayoutRect(uint64_t selector, GUI_RECT* rect) { *rect = Scaled(DesignRect(selector)); }
