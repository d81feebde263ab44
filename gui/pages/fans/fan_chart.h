// The chart in which the user shapes one fan's curve, with its handles and its table of edits. Every finished change is
// written to the fan at once.
#pragma once

#include <cstdint>

#include "gui/pages/fans/chart_curve.h"
#include "gui/pages/fans/smooth_curve.h"
#include "record/gui_window.h"

// Each of the first four is the start of a range, indexed by the point.
enum GUI_FAN_CHART_WINDOW : uint32_t {
  GUI_WND_FAN_POINT_HANDLE = 0xB0003000,
  GUI_WND_FAN_DUTY_EDIT = 0xB0003100,
  GUI_WND_FAN_TEMP_EDIT = 0xB0003200,
  GUI_WND_FAN_SMOOTH_HANDLE = 0xB0003400,
  GUI_WND_FAN_SMOOTH_BUTTON = 0xB0003500,
  GUI_WND_FAN_SMOOTH_APPLY = 0xB0003501,
  GUI_WND_FAN_SMOOTH_CANCEL = 0xB0003502,
};

constexpr uint32_t FanChildRange(uint32_t id) { return id & ~0xFFU; }
constexpr int32_t FanChildIndex(uint32_t id) { return static_cast<int32_t>(id & 0xFF); }

// Those about a point have the handle's id in P1, and answer EFI_INVALID_PARAMETER when it names none.
enum GUI_FAN_CHART_MESSAGE : uint32_t {
  GUI_MSG_FAN_CHART_LOAD = 0xD0014,
  GUI_MSG_FAN_POINT_PIXEL = 0xD0064,  // answers the point's place in P2, P3
  GUI_MSG_FAN_POINT_DRAG = 0xD0065,   // to P2, P3; GUI_STATUS_REFUSED, and they say where it stopped
  GUI_MSG_FAN_CHART_COMMIT = 0xD0066,
  GUI_MSG_FAN_POINT_NUDGE = 0xD0067,   // by P2 degrees and P3 duty steps
  GUI_MSG_FAN_HANDLE_PLACE = 0xD0068,  // to a handle
  GUI_MSG_FAN_POINT_FOCUS = 0xD0069,   // P2 gained
  GUI_MSG_FAN_CHART_RELOAD = 0xD006A,  // P1 FAN_CONTROL_MODE
  GUI_MSG_FAN_POINT_APPLY = 0xD006B,
  GUI_MSG_FAN_CHART_GET_ABSOLUTE = 0xD00C8,
  GUI_MSG_FAN_CHART_GET_STEP = 0xD00C9,
  GUI_MSG_FAN_CHART_SET_STEP = 0xD00CA,  // P1 steps
};

struct FAN_CHART_STATE {
  static constexpr uint16_t kClass = GUI_CLASS_FAN_CURVE_CHART;
  static constexpr int32_t kNoPoint = -1;

  // The creator gives these two.
  uint32_t Mode = 0;  // FAN_CONTROL_MODE
  uint16_t FanId = 0;

  ChartCurve Curve{};
  SmoothCurve Smooth{};
  ChartScale Scale{};
  int32_t Selected = 0;
  bool Smoothing = false;
};

// The table under the plot, whose rows are counted from the bottom of the chart.
enum class FanTableRow : uint8_t { Temperature, Duty, Number, Title };
// Point k has column k + 1; the first two hold the row's heading.
GUI_RECT FanTableCell(const GUI_WINDOW& chart, int32_t pointCount, FanTableRow row, int32_t column);
// Between the parts of the chart.
int32_t FanChartGap();

void PaintFanChart(const GUI_MESSAGE& message);
