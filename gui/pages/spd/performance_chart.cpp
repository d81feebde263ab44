// GUI_CLASS_PERFORMANCE_INDEX_CHART: the SPD page's charted profiles as bars over their frequencies, and below them
// in rank order. It only paints, from what UpdatePerformanceIndexChart left in the page's state.
#include <algorithm>

#include "gui/controls/looks.h"
#include "gui/engine/image/images.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/bitmap.h"
#include "gui/engine/raster/blit.h"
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
constexpr int32_t kSwatchGap = 6;  // at least, between a swatch and its name
constexpr int32_t kLabelPadding = 3;
constexpr int32_t kNameGap = 4;       // between a name and its bar's top
constexpr int32_t kAxisLabelGap = 6;  // between the index axis and the frequency below it
constexpr int32_t kRankRightMargin = 4;
constexpr size_t kMostNames = kSpdChartBins;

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
    painter_.SetReadableFont(kTextSize, THEME_COLOR_SPD_TEXT);
    PaintTitle();
    PaintAxes();
    // The names after all the bars and tabs, so that a neighbour's tab never covers one.
    placed_ = 0;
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
    // Clear of the index axis however thin the screen draws it.
    const int32_t minimumX = std::max(X(kFrequencyMinimumX), X(kAxisX) + X(kAxisWidth) / 2 + Y(kAxisLabelGap) / 2);
    painter_.Write(minimumX, labels, Formatted(u"%d", static_cast<int32_t>(state_.FrequencyMinimum)));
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
    if (name) return PaintUprightName(state_.Profiles[profile].Name, places_[bin], RankColour(rank));
    places_[bin] = PlaceName(state_.Profiles[profile].Name, bar);
    if (places_[bin].Rect.Width() > 0) Remember(places_[bin].Rect);
    if (gTheme.Modern) {
      if (const GUI_BITMAP* image = GfxFindImage(RankBar(rank))) PaintBarImage(*image, bar);
      if (places_[bin].Rect.Width() > 0) painter_.Fill(places_[bin].Rect, Background());
    } else {
      painter_.Fill(bar, RankColour(rank));
    }
  }

  // The image's rounded top keeps its shape; only the straight part below it is stretched to the bar's height.
  void PaintBarImage(const GUI_BITMAP& image, const GUI_RECT& bar) {
    const int32_t capRows = std::min(image.Width / 2, image.Height / 2);
    const int32_t cap = std::min(image.Width > 0 ? capRows * bar.Width() / image.Width : 0, bar.Height());
    ScopedBitmap drawn;
    if (capRows <= 0 || IsError(GfxBitmapInit(&drawn, bar.Width(), bar.Height()))) return;
    GfxStretchBlit(&drawn, &image, 0, 0, bar.Width(), cap, 0, 0, image.Width, capRows, GUI_BLIT_COPY, nullptr);
    if (bar.Height() > cap) {
      GfxStretchBlit(&drawn, &image, 0, cap, bar.Width(), bar.Height() - cap, 0, capRows, image.Width,
                     image.Height - capRows, GUI_BLIT_COPY, nullptr);
    }
    WndDrawBitmap(painter_.Context(), &drawn, bar.Left, bar.Top, GUI_BLIT_BLEND);
  }

  GUI_TEXT_STYLE NameStyle(GUI_COLOUR colour) const {
    GUI_TEXT_STYLE style = painter_.Context()->TextStyle;
    style.Size = static_cast<uint32_t>(ReadableTextSize(kNameTextSize));
    style.Colour = colour;
    return style;
  }

  // Where a name stands over its bar: turned to read from the bottom up, with a margin along it for the tab. A bar that
  // leaves it no room under the title carries its name on a tab from its own top down.
  struct NamePlace {
    GUI_RECT Rect;
    bool Inside;
  };
  // Neighbouring bars stand closer than a name is high: a name that would run into one placed before it goes up above
  // that one, and when no room is left there, it is left to the list of ranks below.
  NamePlace PlaceName(const char16_t* name, const GUI_RECT& bar) const {
    const GUI_TEXT_STYLE style = NameStyle(GUI_COLOUR_WHITE);
    const GUI_SIZE size = TextSize(name, &style);
    if (size.Width <= 0 || size.Height <= 0) return {};
    const int32_t length = size.Width + 2 * (gTheme.Modern ? X(kLabelPadding) : 0);
    const int32_t x = (bar.Left + bar.Right) / 2 - size.Height / 2;
    const int32_t ceiling = CeilingOver(x, x + size.Height) + Y(kNameGap);
    int32_t bottom = bar.Top - Y(kNameGap);
    for (bool moved = true; moved;) {
      moved = false;
      for (const GUI_RECT& other : std::span(placed_names_, placed_)) {
        const GUI_RECT here = GUI_RECT::At(x, bottom - length, size.Height, length);
        if (!here.Overlaps(other)) continue;
        bottom = std::min(bottom, other.Top - Y(kNameGap));
        moved = true;
      }
    }
    if (bottom - length >= ceiling) return {GUI_RECT::At(x, bottom - length, size.Height, length), false};
    const GUI_RECT inside = GUI_RECT::At(x, bar.Top, size.Height, length);
    for (const GUI_RECT& other : std::span(placed_names_, placed_)) {
      if (inside.Overlaps(other)) return {};
    }
    return {inside, true};
  }

  void Remember(const GUI_RECT& name) {
    if (placed_ < kMostNames) placed_names_[placed_++] = name;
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

  // On a tab in the themes with a title plate, written after every bar so that a neighbour's tab never covers it.
  void PaintUprightName(const char16_t* name, const NamePlace& place, GUI_COLOUR colour) {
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
    const Formatted figures(
        u"%5d  vs. (%5d  - %3d  - %3d  - %3d )", static_cast<int32_t>(ComputePerformanceIndex(record)),
        static_cast<int32_t>(record.Values[SPD_VALUE_FREQUENCY]), static_cast<int32_t>(record.Values[SPD_VALUE_T1]),
        static_cast<int32_t>(record.Values[SPD_VALUE_T2]), static_cast<int32_t>(record.Values[SPD_VALUE_T3]));
    // Where the figures in their readable size would pass the chart's edge, the whole row moves left to fit.
    const int32_t over = X(kRankFiguresX) + painter_.Measure(figures).Width - (Width() - X(kRankRightMargin));
    const int32_t shift = std::clamp(over, 0, X(kSwatchX));
    if (gTheme.Modern) {
      // Before the name, however wide its readable size makes it.
      const int32_t side = Y(kSwatchSize);
      const int32_t nameLeft = X(kRankNameRight) - shift - painter_.Measure(record.Name).Width;
      const int32_t x = std::max(std::min(X(kSwatchX) - shift, nameLeft - X(kSwatchGap) - side), 0);
      painter_.Fill(GUI_RECT::At(x, y + (line - side) / 2, side, side), colour);
      painter_.SetReadableFont(kTextSize, THEME_COLOR_SPD_TEXT);
    } else {
      painter_.SetReadableFont(kTextSize, colour);
    }
    painter_.Write(X(kRankNameRight) - shift, y, record.Name, GUI_ALIGN_RIGHT);
    painter_.Write(X(kRankFiguresX) - shift, y, figures);
    painter_.SetReadableFont(kTextSize, THEME_COLOR_SPD_TEXT);
  }

  const SPD_PAGE_STATE& state_;
  PagePainter& painter_;
  const SPD_PAGE_LAYOUT& layout_ = SpdPageLayout();
  NamePlace places_[kSpdChartBins] = {};
  GUI_RECT placed_names_[kMostNames] = {};  // those placed so far, in bin order
  size_t placed_ = 0;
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
