/*
 * Converts a fan's stored curve into points that a chart can draw and drag, and back again. The
 * points run from the start temperature through the fan's own points to the full-speed point,
 * which is held twice. Every edit goes through Set, which keeps a point between its neighbours and
 * renews that copy. Move adds a further step for curves that must grow steeper, shifting the other
 * points to suit.
 */
#include "gui/pages/fans/chart_curve.h"

#include <algorithm>
#include <span>

namespace {

// Slopes count eighths of a duty step per degree: 8 rises by 1 per degree, and a slope of 12 over
// 10 degrees rises by 15.
constexpr int32_t kSlopeUnit = 8;
constexpr int32_t kSteepestSlope = 0x7FF;
// The chart has room for this many of a fan's points. The fan's further ones become copies of the full-speed point.
constexpr int32_t kShownPoints = 6;

int32_t Rise(int32_t run, int32_t slope) { return run * slope / kSlopeUnit; }

// The end of a segment of that slope, cut short where it reaches full duty.
GUI_POINT FollowSlope(GUI_POINT from, int32_t temperature, int32_t slope) {
  const GUI_POINT to = {temperature, from.Y + Rise(temperature - from.X, slope)};
  // A level segment returns here, so the division below never has a zero divisor.
  if (to.Y <= kFanFullDuty || to.Y == from.Y) return to;
  // From 20 below full duty at 60 degrees, a slope of 16 would end 20 above it at 80; the segment
  // is cut at 70.
  return {from.X + (kFanFullDuty - from.Y) * (to.X - from.X) / (to.Y - from.Y), kFanFullDuty};
}

}  // namespace

bool PointLimits::Holds(GUI_POINT point) const {
  const auto within = [](int32_t value, int32_t lowest, int32_t highest) {
    // The upper bound is excluded, except where both bounds coincide and only that value fits.
    return lowest == highest ? value == lowest : lowest <= value && value < highest;
  };
  return within(point.X, Lowest.X, Highest.X) && within(point.Y, Lowest.Y, Highest.Y);
}

GUI_POINT PointLimits::FanClampPoint(GUI_POINT point) const {
  // Should the bounds ever cross, the lowest wins; std::clamp would be undefined there.
  return {std::max(Lowest.X, std::min(point.X, Highest.X)), std::max(Lowest.Y, std::min(point.Y, Highest.Y))};
}

ChartCurve ChartCurve::Of(const FAN_CURVE_MODEL& model, bool fullSpeed) {
  FAN_CURVE_MODEL shown = model;
  const std::span points(shown.Points, static_cast<size_t>(model.PointCount));
  if (fullSpeed) {
    for (FAN_CURVE_MODEL::Point& point : points) point = {model.FullSpeedTemperature, point.Duty, kFanFullDuty};
  }

  ChartCurve curve = {};
  curve.MinimumDuty = model.MinimumDuty;
  curve.Absolute = model.Absolute;
  curve.Steepening = !model.Signed;
  curve.Steps = model.Absolute && std::ranges::all_of(points, [](const auto& point) { return point.Value == 0; });

  const int32_t count = model.Absolute ? std::min(model.PointCount, kShownPoints) : model.PointCount;
  curve.Points[0] = {model.StartTemperature, model.MinimumDuty};
  for (int32_t k = 0; k < count; ++k) {
    GUI_POINT& point = curve.Points[k + 1];
    if (model.Absolute || k == 0) {
      point = {points[k].Temperature, model.Absolute ? points[k].Duty : model.FirstDuty};
    } else {
      // A relative curve stores no duty for later points: each follows from the point before it
      // and the slope stored there.
      point = FollowSlope(curve.Points[k], points[k].Temperature, points[k - 1].Value & kSteepestSlope);
      point.Y = std::max(point.Y, model.MinimumDuty);
    }
  }
  curve.Count = count + 3;
  // The second copy gives the full-speed point a segment of its own, so FanSegmentSlope can read
  // one point further.
  curve.Points[count + 1] = curve.Points[count + 2] = {model.FullSpeedTemperature, kFanFullDuty};
  return curve;
}

void ChartCurve::StoreInto(FAN_CURVE_MODEL& model) const {
  model.StartTemperature = Points[0].X;
  model.FullSpeedTemperature = Points[Count - 1].X;
  model.FirstDuty = Points[1].Y;
  for (int32_t k = 0; k < model.PointCount; ++k) {
    if (k + 1 <= FullSpeedIndex()) {
      model.Points[k] = {Points[k + 1].X, Points[k + 1].Y, FanSegmentSlope(k + 1)};
    } else {
      model.Points[k] = {model.FullSpeedTemperature, kFanFullDuty, 0};
    }
  }
}

int32_t ChartCurve::FanSegmentSlope(int32_t index) const {
  if (Steps) return 0;
  const GUI_POINT from = Points[index];
  const GUI_POINT to = Points[index + 1];
  // A vertical segment has no quotient and counts as steepest. A falling one stays negative.
  return from.X == to.X ? kSteepestSlope : std::min((to.Y - from.Y) * kSlopeUnit / (to.X - from.X), kSteepestSlope);
}

PointLimits ChartCurve::LimitsOf(int32_t index) const {
  if (index == 0) return {{0, MinimumDuty}, {Points[1].X, MinimumDuty}};
  if (index == FullSpeedIndex()) return {{Points[index - 1].X, kFanFullDuty}, {kFanMaxTemperature, kFanFullDuty}};
  // The neighbours span the box in which the point may move, so neither temperature nor duty can
  // pass theirs.
  return {Points[index - 1], Points[index + 1]};
}

void ChartCurve::Set(int32_t index, GUI_POINT wanted) {
  Points[index] = LimitsOf(index).FanClampPoint(wanted);
  Points[Count - 1] = Points[FullSpeedIndex()];
}

void ChartCurve::Move(int32_t index, GUI_POINT wanted) {
  const GUI_POINT before = Points[index];
  Set(index, wanted);
  if (Steepening && index > 0 && Points[index] != before) KeepSteepening(index);
}

void ChartCurve::KeepSteepening(int32_t index) {
  // A falling segment counts as the steepest of all.
  const auto slope = [this](int32_t from) { return static_cast<uint32_t>(FanSegmentSlope(from)); };
  const auto shift = [this](int32_t k, int32_t by) { Points[k].Y = std::clamp(Points[k].Y + by, 0, kFanFullDuty); };
  const GUI_POINT moved = Points[index];

  // When the segment arriving at the moved point is flatter than the one before it, the earlier
  // points shift together, keeping their mutual slopes. With the previous point at (50, 100), the
  // moved one at (60, 105) and an earlier slope of 16, the shift is 105 - 20 - 100 = -15.
  if (index > 2 && slope(index - 1) < slope(index - 2)) {
    const GUI_POINT previous = Points[index - 1];
    const int32_t by = moved.Y - Rise(moved.X - previous.X, FanSegmentSlope(index - 2)) - previous.Y;
    for (int32_t k = index - 1; k >= 1; --k) shift(k, by);
  }

  // Read only now, as the shift above may have changed the arriving slope.
  const bool flatterThanBefore = slope(index) < slope(index - 1);
  if (!flatterThanBefore && (index >= FullSpeedIndex() || slope(index) <= slope(index + 1))) return;
  const GUI_POINT next = Points[index + 1];
  const int32_t by =
      moved.Y + Rise(next.X - moved.X, FanSegmentSlope(flatterThanBefore ? index - 1 : index + 1)) - next.Y;
  // Stops at the first point already at full duty, so the full-speed point stays put.
  for (int32_t k = index + 1; k < Count - 1 && Points[k].Y < kFanFullDuty; ++k) shift(k, by);
}
