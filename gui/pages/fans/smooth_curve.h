// The cubic Bezier curve of the chart's smoothing mode. Its parameter runs evenly over the temperatures between the two
// outer control points, so of the inner two only the duties shape it.
#pragma once

#include <cstdint>

#include "gui/pages/fans/chart_curve.h"

struct SmoothCurve {
  static constexpr int32_t kControlCount = 4;

  // Spreads the control points evenly between the curve's ends.
  void Span(const ChartCurve& curve);
  bool Spans(const ChartCurve& curve) const;
  void Move(int32_t index, GUI_POINT wanted);

  // Of `count` evenly spaced points of the curve, from its start on. Number `count` is its end.
  GUI_POINT Sample(int32_t number, int32_t count) const;

  GUI_POINT Controls[kControlCount];

 private:
  int32_t Degrees() const { return Controls[kControlCount - 1].X - Controls[0].X + 1; }
  int32_t DutyAt(int32_t temperature) const;
};
