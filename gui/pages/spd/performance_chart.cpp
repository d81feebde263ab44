// GUI_CLASS_PERFORMANCE_INDEX_CHART: the SPD page's charted profiles as bars over their frequencies, and below them
// in rank order. It only paints, from what UpdatePerformanceIndexChart left in the page's state.
#include <algorithm>

#include "gui/controls/looks.h"
#include "gui/engine/image/images.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/bitmap.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/window/window.h"
#include "gui/pages/shared/page_painter.h"
#include "gui/pages/spd/spd_page.h"
#include "record/theme_ids.h"

namespace {

constexpr int32_t kAxisX = 60;
constexpr int32_t kAxisRight = 552;
constexpr int32_t kAxisWidth = 5;
constexpr int32_t kLabelRight = 56;
constexpr int32_t kFrequencyMinimumX = 64;
constexpr int32_t kFrequencyMaximumRight = 516;
constexpr int32_t kBinWidth = 16;
constexpr int32_t kBarWidth = 15;
constexpr int32_t kBarSpan = 440;
constexpr int32_t kRankPitch = 30;
constexpr int32_t kRankNameRight = 196;
constexpr int32_t kRankFiguresX = 204;
constexpr int32_t kSwatchSize = 14;
constexpr int32_t kTitleRuleY = 46;
constexpr int32_t kTitleTop = 8;
constexpr int32_t kTextSize = 20;
constexpr int32_t kNameTextSize = 17;
constexpr int32_t kSwatchX = 84;
constexpr int32_t kLabelPadding = 3;
constexpr int32_t kNameGap = 4;  // between a name and its bar's top

constexpr GUI_COLOUR kClassicRankColours[] = {0xFFFFD800, 0xFFFFDC64, 0xFFFFE696};
constexpr THEME_IMAGE kRankBars[] = {THEME_IMAGE_RANK_BAR_FIRST, THEME_IMAGE_RANK_BAR_SECOND,
                                     THEME_IMAGE_RANK_BAR_THIRD};

THEME_IMAGE RankBar(size_t rank) { return rank < std::size(kRankBars) ? kRankBars[rank] : THEME_IMAGE_RANK_BAR_OTHER; }

GUI_COLOUR RankColour(size_t rank) {
  if (!gTheme.Modern) return rank < std::size(kClassicRankColours) ? kClassicRankColours[rank] : GUI_COLOUR_WHITE;
  const uint64_t answer = GuiGetThemeMetric(THEME_METRIC_RANK_COLOR, rank);
  if (answer != rank) return static_cast<GUI_COLOUR>(answer);
  const GUI_BITMAP* bar = GfxFindImage(RankBar(rank));
  return bar != nullptr ? GfxGetPixel(bar, bar->Width / 2, bar->Height / 2) : GUI_COLOUR_WHITE;
}

class PerformanceChart : public Window {
 public:
  PerformanceChart(GUI_WINDOW& window, const SPD_PAGE_STATE& state, PagePainter& painter)
      : Window(window), state_(state), painter_(painter) {}

  void Paint() {
    painter_.SetFont(kTextSize, THEME_COLOR_SPD_TEXT);
    PaintTitle();
    PaintAxes();
    // The names after all the bars and tabs, so that a neighbour's tab never covers one.
    for (const bool names : {false, true}) {
      for (size_t bin = 0; bin < kSpdChartBins; ++bin) {
        if (state_.Bins[bin] != kSpdNoProfile) PaintBar(bin, state_.Bins[bin], names);
      }
    }
    for (size_t rank = 0; rank < static_cast<size_t>(state_.ChartedCount); ++rank) PaintRank(rank);
  }

 private:
  static int32_t X(int32_t design) { return GfxScaleX(design); }
  static int32_t Y(int32_t design) { return GfxScaleY(design); }

  void PaintTitle() {
    painter_.Write(Width() / 2, Y(kTitleTop), STR_PERFORMANCE_INDEX, GUI_ALIGN_CENTER);
    if (layout_.TitleRule) painter_.Rule(X(24), Width() - X(24), Y(kTitleRuleY), THEME_COLOR_ACCENT);
  }

  void PaintAxes() {
    const GUI_COLOUR ink = Ink(THEME_COLOR_SPD_TEXT).Colour();
    WndDrawTaperedVLine(painter_.Context(), X(kAxisX), Y(layout_.AxisTop), Y(layout_.AxisBottom), ink, X(kAxisWidth));
    WndDrawTaperedHLine(painter_.Context(), X(kAxisX), X(kAxisRight), Y(layout_.Baseline), ink, Y(kAxisWidth));
    const int32_t lineHeight = painter_.Measure(u"0").Height;
    painter_.Write(X(kLabelRight), Y(layout_.AxisTop), Formatted(u"%d", static_cast<int32_t>(state_.IndexMaximum)),
                   GUI_ALIGN_RIGHT);
    painter_.Write(X(kLabelRight), Y(layout_.Baseline) - lineHeight,
                   Formatted(u"%d", static_cast<int32_t>(state_.IndexMinimum)), GUI_ALIGN_RIGHT);
    painter_.Write(X(kLabelRight) / 2, (Y(layout_.AxisTop) + Y(layout_.Baseline) - lineHeight) / 2, u"P/I",
                   GUI_ALIGN_CENTER);

    const int32_t labels = Y(layout_.FrequencyLabels);
    painter_.Write(X(kFrequencyMinimumX), labels, Formatted(u"%d", static_cast<int32_t>(state_.FrequencyMinimum)));
    painter_.Write(X(kFrequencyMaximumRight), labels, Formatted(u"%d", static_cast<int32_t>(state_.FrequencyMaximum)),
                   GUI_ALIGN_RIGHT);
    painter_.Write((X(kFrequencyMinimumX) + X(kFrequencyMaximumRight)) / 2, labels, STR_FREQUENCY, GUI_ALIGN_CENTER);
  }

  size_t RankOf(int32_t profile) const {
    for (size_t rank = 0; rank < static_cast<size_t>(state_.ChartedCount); ++rank) {
      if (state_.Ranked[rank] == profile) return rank;
    }
    return 0;
  }

  void PaintBar(size_t bin, int32_t profile, bool name) {
    const int64_t range = state_.IndexMaximum - state_.IndexMinimum;
    const auto index = static_cast<int64_t>(ComputePerformanceIndex(state_.Profiles[profile]));
    const int64_t height = range > 0 ? (index - state_.IndexMinimum) * kBarSpan / range : 0;
    const int32_t left = X(kAxisX + kBinWidth * static_cast<int32_t>(bin)) + 1;
    const int32_t top = Y(layout_.Baseline - static_cast<int32_t>(std::clamp<int64_t>(height, 0, kBarSpan)));
    const GUI_RECT bar = {left, top, left + X(kBarWidth) - 1, Y(layout_.Baseline) - Y(kAxisWidth) / 2};
    const size_t rank = RankOf(profile);
    if (name) return PaintUprightName(state_.Profiles[profile].Name, bar, RankColour(rank));
    if (gTheme.Modern) {
      if (const GUI_BITMAP* image = GfxFindImage(RankBar(rank)))
        WndStretchBitmap(painter_.Context(), image, bar.Left, bar.Top, bar.Width(), bar.Height(), GUI_BLIT_BLEND);
      PaintNameTab(state_.Profiles[profile].Name, bar);
    } else {
      painter_.Fill(bar, RankColour(rank));
    }
  }

  GUI_TEXT_STYLE NameStyle(GUI_COLOUR colour) const {
    GUI_TEXT_STYLE style = painter_.Context()->TextStyle;
    style.Size = static_cast<uint32_t>(Y(kNameTextSize));
    style.Colour = colour;
    return style;
  }

  // Where a name stands over its bar: turned to read from the bottom up, with a margin along it for the tab. A bar that
  // leaves it no room under the title carries its name on a tab from its own top down.
  struct NamePlace {
    GUI_RECT Rect;
    bool Inside;
  };
  NamePlace PlaceName(const char16_t* name, const GUI_RECT& bar) const {
    const GUI_TEXT_STYLE style = NameStyle(GUI_COLOUR_WHITE);
    const GUI_SIZE size = TextSize(name, &style);
    if (size.Width <= 0 || size.Height <= 0) return {};
    const int32_t length = size.Width + 2 * (gTheme.Modern ? X(kLabelPadding) : 0);
    const int32_t x = (bar.Left + bar.Right) / 2 - size.Height / 2;
    const int32_t above = bar.Top - Y(kNameGap) - length;
    const bool inside = above < CeilingOver(x, x + size.Height) + Y(kNameGap);
    return {GUI_RECT::At(x, inside ? bar.Top : above, size.Height, length), inside};
  }

  // How high a name may reach between these columns: up to the chart's top beside the title, and else to the title's
  // bottom (or its rule).
  int32_t CeilingOver(int32_t left, int32_t right) const {
    const int32_t width = painter_.Measure(STR_PERFORMANCE_INDEX).Width;
    if (!layout_.TitleRule && (right < (Width() - width) / 2 || left > (Width() + width) / 2)) return 0;
    const int32_t text = Y(kTitleTop) + painter_.Measure(u"P").Height;
    return layout_.TitleRule ? std::max(text, Y(kTitleRuleY)) : text;
  }

  GUI_COLOUR Background() const {
    const GUI_COLOUR colour = LookOf(window_.Styles[GUI_STATE_NORMAL]).Background.Colour;
    return WithAlpha(colour != 0 ? colour : GUI_COLOUR_BLACK, 0xFF);
  }

  // The small tab that a name stands on in the themes with a title plate.
  void PaintNameTab(const char16_t* name, const GUI_RECT& bar) {
    const NamePlace place = PlaceName(name, bar);
    if (place.Rect.Width() > 0) painter_.Fill(place.Rect, Background());
  }

  void PaintUprightName(const char16_t* name, const GUI_RECT& bar, GUI_COLOUR colour) {
    const NamePlace place = PlaceName(name, bar);
    if (place.Rect.Width() <= 0) return;
    // On the bar itself it stands on a tab in any theme.
    if (place.Inside && !gTheme.Modern) painter_.Fill(place.Rect, Background());
    const GUI_TEXT_STYLE style = NameStyle(colour);
    ScopedBitmap text;
    if (IsError(GfxBitmapInit(&text, place.Rect.Height(), place.Rect.Width()))) return;
    GfxDrawText(&text, gTheme.Modern ? X(kLabelPadding) : 0, 0, name, &style, nullptr);
    ScopedBitmap upright;
    if (IsError(GfxBitmapRotateLeft(&upright, &text))) return;
    WndDrawBitmap(painter_.Context(), &upright, place.Rect.Left, place.Rect.Top, GUI_BLIT_BLEND);
  }

  void PaintRank(size_t rank) {
    const int32_t y = Y(layout_.FirstRank + kRankPitch * static_cast<int32_t>(rank));
    const int32_t line = painter_.Measure(u"0").Height;
    if (y + line > Height()) return;
    const int32_t profile = state_.Ranked[rank];
    const SPD_PROFILE_RECORD& record = state_.Profiles[profile];
    const GUI_COLOUR colour = RankColour(rank);
    if (gTheme.Modern) {
      const int32_t side = Y(kSwatchSize);
      painter_.Fill(GUI_RECT::At(X(kSwatchX), y + (line - side) / 2, side, side), colour);
      painter_.SetFont(kTextSize, THEME_COLOR_SPD_TEXT);
    } else {
      painter_.SetFont(kTextSize, colour);
    }
    painter_.Write(X(kRankNameRight), y, record.Name, GUI_ALIGN_RIGHT);
    painter_.Write(
        X(kRankFiguresX), y,
        Formatted(u"%5d  vs. (%5d  - %3d  - %3d  - %3d )", static_cast<int32_t>(ComputePerformanceIndex(record)),
                  static_cast<int32_t>(record.Values[SPD_VALUE_FREQUENCY]),
                  static_cast<int32_t>(record.Values[SPD_VALUE_T1]), static_cast<int32_t>(record.Values[SPD_VALUE_T2]),
                  static_cast<int32_t>(record.Values[SPD_VALUE_T3])));
    painter_.SetFont(kTextSize, THEME_COLOR_SPD_TEXT);
  }

  const SPD_PAGE_STATE& state_;
  PagePainter& painter_;
  const SPD_PAGE_LAYOUT& layout_ = SpdPageLayout();
};

GUI_RESULT PerformanceIndexChartProc(GUI_MESSAGE& message) {
  if (message.Id != GUI_MSG_PAINT) return GUI_RESULT_PASS_TO_BASE;
  WndCallBaseClass(GUI_CLASS_PERFORMANCE_INDEX_CHART, &message);
  GUI_WINDOW& chart = *message.Target;
  GUI_WINDOW* page = chart.Parent;
  if (page == nullptr || page->Id != GUI_WND_SPD_SETUP_PAGE) return message.Answer();
  const SPD_PAGE_STATE& state = StateOf<SPD_PAGE_STATE>(*page);
  if (state.Profiles == nullptr || state.Ranked == nullptr) return message.Answer();
  PagePainter painter(message);
  if (!painter) return message.Answer();
  const Look look = LookOf(chart.Styles[GUI_STATE_NORMAL]);
  if (look.HasBorder) WndDrawFrame(painter.Context(), chart.ClientRect(), look.Border.Colour);
  PerformanceChart(chart, state, painter).Paint();
  return message.Answer();
}

}  // namespace

extern constexpr WindowClass kPerformanceIndexChartClass =
    DefineClass<GUI_CLASS_PERFORMANCE_INDEX_CHART, GUI_CLASS_DEFAULT>(PerformanceIndexChartProc);
