// A fan's curve as the chart shows it, and the rules by which its points move. X is degrees Celsius and Y is duty.
#pragma once

#include <cstdint>

#include "gui/pages/fans/fan_curve.h"
#include "record/gui_graphics.h"

constexpr int32_t DutyToPercent(int32_t duty) { return duty * 100 / kFanFullDuty; }
// Rounds up, so that the duty reads as the same percentage again.
constexpr int32_t PercentToDuty(int32_t percent) { return (percent * kFanFullDuty + 99) / 100; }

// Where a point may go. A point is clamped to the far edges as well, but only what lies short of them counts as inside,
// so that a handle dragged onto a neighbour's line is put back on the point.
struct PointLimits {
  GUI_POINT Lowest;
  GUI_POINT Highest;

  // Along an axis on which the point is fixed, only that value.
  bool Holds(GUI_POINT point) const;
  // Where the limits cross, the lower one holds.
  GUI_POINT FanClampPoint(GUI_POINT point) const;
};

// Point 0 is where the fan starts. Then come the fan's own points, the full-speed point, and a copy that ends the
// curve.
struct ChartCurve {
  // Unless `fullSpeed`, which shows the fan at full duty from its full-speed temperature on.
  static ChartCurve Of(const FAN_CURVE_MODEL& model, bool fullSpeed = false);
  // Leaves the model's control settings as they are.
  void StoreInto(FAN_CURVE_MODEL& model) const;

  int32_t FullSpeedIndex() const { return Count - 2; }
  bool IsMovable(int32_t index) const { return index >= 0 && index <= FullSpeedIndex(); }
  // Of the segment that leaves the point.
  int32_t FanSegmentSlope(int32_t index) const;
  PointLimits LimitsOf(int32_t index) const;

  // Takes a movable point as near to `wanted` as its neighbours allow, and bends the rest to follow.
  void Move(int32_t index, GUI_POINT wanted);
  // The same without the bending.
  void Set(int32_t index, GUI_POINT wanted);

  GUI_POINT Points[FAN_CURVE_POINT_COUNT + 4];
  int32_t Count;
  int32_t MinimumDuty;
  bool Absolute;    // the points carry duties; otherwise the duties follow from the slopes
  bool Steepening;  // the fan cannot store a segment that is flatter than the one before
  bool Steps;

 private:
  void KeepSteepening(int32_t index);
};

// Between chart units and the pixels of the plot.
struct ChartScale {
  GUI_RECT Plot;

  GUI_POINT ToPixel(GUI_POINT point) const {
    return {Plot.Left + point.X * Plot.Width() / kFanMaxTemperature,
            Plot.Bottom - Plot.Height() * point.Y / kFanFullDuty};
  }
  // The inverse of ToPixel, so that a handle dragged straight up keeps its temperature.
  GUI_POINT FromPixel(GUI_POINT pixel) const {
    if (!Plot.HasArea()) return {};
    return {UnitAt(pixel.X - Plot.Left, kFanMaxTemperature, Plot.Width()),
            UnitAt(Plot.Bottom - pixel.Y, kFanFullDuty, Plot.Height())};
  }

 private:
  // The last unit whose pixel lies at or before the offset. Off the plot, where the point is clamped anyway, a rough
  // answer does.
  static constexpr int32_t UnitAt(int32_t offset, int32_t units, int32_t pixels) {
    if (offset < 0) return units * offset / pixels;
    return (units * (offset + 1) + pixels - 1) / pixels - 1;
  }
};
