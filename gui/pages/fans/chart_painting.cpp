// Paints the fan chart: the plot with its grid, the curve, and the headings of the table under it.
#include <algorithm>

#include "gui/engine/image/skins.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/bitmap.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/window/window.h"
#include "gui/pages/fans/fan_chart.h"
#include "gui/pages/shared/page_painter.h"

namespace {

constexpr GUI_COLOUR kAxisColour = 0xFF7D7D7D;
constexpr GUI_COLOUR kGridColour = WithAlpha(kAxisColour, 0x50);
constexpr GUI_COLOUR kLabelColour = 0xFFA0A0A0;
constexpr int32_t kAxisWidth = 3;

// In percent and in degrees alike.
constexpr int32_t kGridStep = 10;
constexpr int32_t kLabelStep = 20;

// In design pixels; the small print no smaller than kSmallestReadableText.
constexpr int32_t kLabelSize = 18;
constexpr int32_t kHintSize = 12;
constexpr int32_t kTitleSize = 28;
constexpr int32_t kNoteOffset = 12;  // of the selected point's figures from the point, across and down
constexpr int32_t kHintBelow = 38;   // of the hint's top below the point
constexpr int32_t kHandleClearance = 14;
constexpr int32_t kPlateMargin = 4;      // of the plate that keeps the grid from a text
constexpr int32_t kPlateOpacity = 0xD8;  // so that the grid still shows through a little

class ChartPainter : PagePainter {
 public:
  explicit ChartPainter(const GUI_MESSAGE& message)
      : PagePainter(message), chart_(*message.Target), state_(StateOf<FAN_CHART_STATE>(chart_)) {}

  void Paint() {
    if (!*this) return;
    GfxDrawSkinStretched(Context(), GuiGetStyleEntry(chart_.Styles[GUI_STATE_NORMAL].Background), &plot_);
    PaintGrid();
    PaintLabels();
    if (curve_.Count == 0) return;
    PaintTable();
    PaintCurve();
    if (chart_.Has(GUI_FLAG_DISABLED)) PaintLockedHint();
    if (state_.Smoothing) PaintSmoothCurve();
    if (curve_.IsMovable(state_.Selected)) PaintSelection(curve_.Points[state_.Selected]);
  }

 private:
  int32_t ColumnOf(int32_t temperature) const { return state_.Scale.ToPixel({temperature, 0}).X; }
  int32_t RowOf(int32_t percent) const { return state_.Scale.ToPixel({0, percent * kFanFullDuty / 100}).Y; }

  void PaintGrid() {
    for (int32_t step = kGridStep; step <= 100; step += kGridStep) {
      Rule(plot_.Left, plot_.Right, RowOf(step), kGridColour);
      Fill({ColumnOf(step), plot_.Top, ColumnOf(step) + 1, plot_.Bottom}, kGridColour);
    }
    WndDrawTaperedHLine(Context(), plot_.Left, plot_.Right, plot_.Bottom, kAxisColour, kAxisWidth);
    WndDrawTaperedVLine(Context(), plot_.Left, plot_.Top, plot_.Bottom, kAxisColour, kAxisWidth);
  }

  // The corner labels first: a temperature that would run into one of them is left to its grid line. On a small
  // screen the small print keeps its size while the plot narrows.
  void PaintLabels() {
    SetReadableFont(kLabelSize, kLabelColour);
    const int32_t below = plot_.Bottom + gap_;
    Write(plot_.Left + gap_, plot_.Top + gap_, u"PWM 100%");
    const Formatted temperature(GetOwnString(STR_FAN_CHART_TEMPERATURE), kFanMaxTemperature);
    const int32_t start = plot_.Left + gap_ + GfxScaleY(kHandleClearance);
    const int32_t startEnd = start + Measure(u"0%,0°C").Width;
    const int32_t endStart = plot_.Right - gap_ - Measure(temperature).Width;
    Write(start, below, u"0%,0°C");
    Write(plot_.Right - gap_, below, temperature, GUI_ALIGN_RIGHT);
    for (int32_t step = kLabelStep; step < 100; step += kLabelStep) {
      const Formatted label(u"%d", step);
      Write(plot_.Left + gap_, RowOf(step) + gap_, label);
      const int32_t half = Measure(label).Width / 2;
      if (ColumnOf(step) - half > startEnd + gap_ && ColumnOf(step) + half < endStart - gap_) {
        Write(ColumnOf(step), below, label, GUI_ALIGN_CENTER);
      }
    }
  }

  GUI_RECT Cell(FanTableRow row, int32_t column) const { return FanTableCell(chart_, curve_.Count, row, column); }

  void PaintTable() {
    SetFont(kDefaultTextSize, THEME_COLOR_TEXT);
    WriteIn(Cell(FanTableRow::Temperature, 0), STR_FAN_TABLE_TEMPERATURE);
    WriteIn(Cell(FanTableRow::Duty, 0), u"PWM(%)");
    for (int32_t k = 1; curve_.IsMovable(k); ++k) {
      WriteIn(Cell(FanTableRow::Number, k + 1), Formatted(u"%d", k), GUI_ALIGN_CENTER);
    }

    GUI_RECT title = Cell(FanTableRow::Title, 0);
    title.Right = chart_.Width();
    SetFont(kTitleSize, THEME_COLOR_TEXT);
    WriteIn(title, STR_MANUAL_CONTROL_SETTINGS, gTheme.Modern ? GUI_ALIGN_LEFT : GUI_ALIGN_CENTER);
    if (gTheme.Modern) Rule(0, title.Right, title.Bottom + gap_ / 2, THEME_COLOR_SEPARATOR);
  }

  // Two pixels wide.
  void Line(GUI_POINT fromPoint, GUI_POINT toPoint, GUI_COLOUR colour) {
    const GUI_POINT from = state_.Scale.ToPixel(fromPoint);
    const GUI_POINT to = state_.Scale.ToPixel(toPoint);
    const bool steep = std::max(to.Y - from.Y, from.Y - to.Y) > to.X - from.X;
    const GUI_POINT beside = steep ? GUI_POINT{1, 0} : GUI_POINT{0, 1};
    WndDrawLine(Context(), from.X, from.Y, to.X, to.Y, colour);
    WndDrawLine(Context(), from.X + beside.X, from.Y + beside.Y, to.X + beside.X, to.Y + beside.Y, colour);
  }

  void DrawFanSegment(GUI_POINT from, GUI_POINT to, GUI_COLOUR colour) {
    if (!curve_.Steps) return Line(from, to, colour);
    Line(from, {to.X, from.Y}, colour);
    Line({to.X, from.Y}, to, colour);
  }

  void PaintCurve() {
    const bool enabled = !chart_.Has(GUI_FLAG_DISABLED);
    const GUI_COLOUR start = enabled ? GuiGetThemeColor(THEME_COLOR_TEXT) : kLabelColour;
    const GUI_COLOUR colour = enabled ? GuiGetThemeColor(THEME_COLOR_FAN_CURVE) : kLabelColour;
    const GUI_POINT* points = curve_.Points;
    Line(points[0], {points[0].X, points[1].Y}, start);
    Line({points[0].X, points[1].Y}, points[1], start);
    for (int32_t i = 1; i + 1 < curve_.Count; ++i) DrawFanSegment(points[i], points[i + 1], colour);

    const GUI_POINT end = points[curve_.Count - 1];
    if (end.X < kFanMaxTemperature) Line(end, {kFanMaxTemperature, end.Y}, colour);
  }

  // A dark plate under a text that stands in the plot, so that no grid line runs through its letters.
  void Plate(const GUI_RECT& text) {
    const int32_t margin = GfxScaleY(kPlateMargin);
    Fill(text.Inflated(margin, margin / 2), WithAlpha(PlotColour(), kPlateOpacity));
  }

  // The plot's own colour, from the middle of its background.
  GUI_COLOUR PlotColour() const {
    const GUI_STYLE_ENTRY* background = GuiGetStyleEntry(chart_.Styles[GUI_STATE_NORMAL].Background);
    if (background != nullptr && background->Image != nullptr) {
      return GfxGetPixel(background->Image, background->Image->Width / 2, background->Image->Height / 2);
    }
    return background != nullptr && background->Colour != 0 ? background->Colour : GUI_COLOUR_BLACK;
  }

  void PaintSmoothCurve() {
    const GUI_COLOUR colour = GuiGetThemeColor(THEME_COLOR_FAN_SMOOTHING);
    const int32_t samples = curve_.FullSpeedIndex() - 1;
    for (int32_t k = 1; k <= samples; ++k) {
      const GUI_POINT sample = state_.Smooth.Sample(k, samples);
      Line(state_.Smooth.Sample(k - 1, samples), sample, colour);
      const GUI_POINT pixel = state_.Scale.ToPixel(sample);
      Fill(GUI_RECT::At(pixel.X - gap_ / 2, pixel.Y - gap_ / 2, gap_, gap_), colour);
    }
  }

  // A drag on a curve that the fan's mode holds would otherwise just do nothing. Written in the lower right corner,
  // which a rising curve leaves clear: along the top, a long translation runs through the full-speed point.
  void PaintLockedHint() {
    SetReadableFont(kLabelSize, kLabelColour);
    const GUI_SIZE hint = Measure(STR_FAN_CURVE_NEEDS_MANUAL);
    const GUI_RECT place =
        GUI_RECT::At(plot_.Right - gap_ - hint.Width, plot_.Bottom - gap_ - hint.Height, hint.Width, hint.Height);
    Plate(place);
    Write(place.Left, place.Top, STR_FAN_CURVE_NEEDS_MANUAL);
  }

  // Beside the point, on whichever side keeps it within the plot.
  void PaintSelection(GUI_POINT point) {
    const int32_t offset = GfxScaleY(kNoteOffset);
    const Formatted figures(u"%d°C, %d%%", point.X, DutyToPercent(point.Y));
    SetReadableFont(kLabelSize, THEME_COLOR_TEXT);
    const GUI_SIZE figuresSize = Measure(figures);
    // Below the figures, however large they are drawn.
    const int32_t drop = std::max(GfxScaleY(kHintBelow - kNoteOffset), figuresSize.Height);
    SetReadableFont(kHintSize, kLabelColour);
    const GUI_SIZE hint = Measure(STR_MOVE_OR_EDIT_HINT);
    const int32_t width = std::max(figuresSize.Width, hint.Width);
    const GUI_POINT pixel = state_.Scale.ToPixel(point);
    GUI_POINT at = {pixel.X + offset, pixel.Y + offset};
    if (at.X + width > plot_.Right) at.X = pixel.X - offset - width;
    if (at.Y + drop + hint.Height > plot_.Bottom) at.Y = pixel.Y - offset - drop - hint.Height;

    Plate({at.X, at.Y, at.X + width, at.Y + drop + hint.Height});
    Write(at.X, at.Y + drop, STR_MOVE_OR_EDIT_HINT);
    SetReadableFont(kLabelSize, THEME_COLOR_TEXT);
    Write(at.X, at.Y, figures);
  }

  GUI_WINDOW& chart_;
  const FAN_CHART_STATE& state_;
  const ChartCurve& curve_ = state_.Curve;
  const GUI_RECT plot_ = state_.Scale.Plot;
  const int32_t gap_ = FanChartGap();
};

}  // namespace

void PaintFanChart(const GUI_MESSAGE& message) { ChartPainter(message).Paint(); }
