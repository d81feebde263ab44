/*
 * Fits a four-point curve between the ends of a chart curve, lets its control points be moved and
 * gives the duty at a temperature. Span must fill the control points before the other methods read
 * them, and Spans tells whether the outer two still lie on the chart curve's ends.
 */
#include "gui/pages/fans/smooth_curve.h"

namespace {

constexpr int32_t kLast = SmoothCurve::kControlCount - 1;
constexpr int32_t kLeastDistance = 3;  // between the outer control points, on both axes
constexpr PointLimits kWholeChart = {{0, 0}, {kFanMaxTemperature, kFanFullDuty}};

}  // namespace

void SmoothCurve::Span(const ChartCurve& curve) {
  const GUI_POINT first = kWholeChart.FanClampPoint(curve.Points[1]);
  const GUI_POINT last = PointLimits{first, kWholeChart.Highest}.FanClampPoint(curve.Points[curve.FullSpeedIndex()]);
  // Whole steps are rounded down: from (20, 66) to (70, 255) they are 16 and 63, giving (36, 129)
  // and (52, 192).
  for (int32_t i = 0; i < kLast; ++i) {
    Controls[i] = {first.X + i * ((last.X - first.X) / kLast), first.Y + i * ((last.Y - first.Y) / kLast)};
  }
  // On the full-speed point itself, however the distance divides, or a second look would not find the curve's ends.
  Controls[kLast] = {last.X, kFanFullDuty};
}

bool SmoothCurve::Spans(const ChartCurve& curve) const {
  return Controls[0] == curve.Points[1] && Controls[kLast] == curve.Points[curve.FullSpeedIndex()];
}

void SmoothCurve::Move(int32_t index, GUI_POINT wanted) {
  PointLimits limits = kWholeChart;
  // Only the outer points limit each other. The second clamp in the result keeps the point on the
  // chart even where these limits reach beyond it.
  if (index == 0) limits.Highest = {Controls[kLast].X - kLeastDistance, Controls[kLast].Y - kLeastDistance};
  if (index == kLast) limits.Lowest = {Controls[0].X + kLeastDistance, kFanFullDuty - 1};
  Controls[index] = kWholeChart.FanClampPoint(limits.FanClampPoint(wanted));
}

GUI_POINT SmoothCurve::Sample(int32_t number, int32_t count) const {
  const int32_t temperature = number < count ? Controls[0].X + number * Degrees() / count : Controls[kLast].X;
  return {temperature, DutyAt(temperature)};
}

int32_t SmoothCurve::DutyAt(int32_t temperature) const {
  if (temperature >= Controls[kLast].X) return Controls[kLast].Y;
  // One more than the distance, so it is not zero when both ends share a temperature. The end
  // itself is answered above, since the formula would stop just short of it.
  const int64_t all = Degrees();
  const int64_t done = temperature - Controls[0].X;
  const int64_t left = all - done;
  const int64_t weights[] = {left * left * left, 3 * left * left * done, 3 * left * done * done, done * done * done};
  int64_t duty = 0;
  for (int32_t i = 0; i <= kLast; ++i) duty += weights[i] * Controls[i].Y / (all * all * all);
  return static_cast<int32_t>(duty);
}
