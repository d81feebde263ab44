/*
 * Runs the window in which a fan's curve is edited: it creates the handles, edits and buttons,
 * turns their messages into moves of the points, and sends finished changes to the fan. A drag
 * changes only the curve and the display. A nudge, an apply or Enter in an edit also posts
 * GUI_MSG_FAN_CHART_COMMIT, which reads the fan's model afresh, puts the points into it and writes
 * it back. The smoothing handles shape a second curve, whose samples replace the points when its
 * apply button is clicked.
 */
#include "gui/pages/fans/fan_chart.h"

#include "gui/controls/edit/numeric_edit.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"
#include "gui/pages/fans/point_handle.h"
#include "gui/pages/shared/caption_image_button.h"
#include "lib/result.h"
#include "record/gui_status.h"
#include "record/theme_ids.h"

namespace {

// In design pixels.
constexpr int32_t kGap = 6;
constexpr int32_t kTableHeight = 150;
constexpr int32_t kTableRowHeight = 28;
constexpr int32_t kPlotMargin = 20;  // on every side, so that a handle on the plot's edge is whole
constexpr int32_t kButtonWidth = 160;
constexpr int32_t kAlternativeTextSize = 20;

// The low byte of an id is the index and the rest names the range: 0xB0003203 is temperature edit
// 3, 0xB0003402 is smoothing handle 2.
bool IsSmoothHandle(uint32_t id) { return FanChildRange(id) == GUI_WND_FAN_SMOOTH_HANDLE; }

// Lives for one message and has no fields of its own; a value that must outlast the message
// belongs in FAN_CHART_STATE.
class FanChart : public WindowWith<FAN_CHART_STATE> {
 public:
  using WindowWith::WindowWith;

  // The plot must be known before the handles and buttons are made, as their places are worked out
  // from it. If the fan cannot be read, the chart gets no controls and its curve no points.
  void CreateFanChartControls() {
    const int32_t margin = GfxScaleY(kPlotMargin);
    state_.Scale.Plot = GUI_RECT{0, 0, Width(), Height() - GfxScaleY(kTableHeight)}.Inflated(-margin, -margin);
    if (LoadFanChart() != EFI_SUCCESS) return;

    for (int32_t i = 0; Curve().IsMovable(i); ++i) {
      CreateFanPointHandle(GUI_WND_FAN_POINT_HANDLE + i, &window_);
      if (i == 0) continue;
      CreateEdit(GUI_WND_FAN_DUTY_EDIT + i, FanTableRow::Duty, DutyToPercent(Curve().Points[i].Y));
      CreateEdit(GUI_WND_FAN_TEMP_EDIT + i, FanTableRow::Temperature, Curve().Points[i].X);
    }
    if (gTheme.AlternativeFont != 0) {
      GfxSelectFont(0, GfxScaleY(kAlternativeTextSize), GuiGetThemeColor(THEME_COLOR_TEXT), &window_.TextStyle);
    }

    // This button and the cancel button share row 1, because ShowFanSmoothing shows at most one of
    // them at a time.
    CreateButton(GUI_WND_FAN_SMOOTH_BUTTON, STR_QUENNIT, 1);
    CreateButton(GUI_WND_FAN_SMOOTH_APPLY, STR_APPLY, 2);
    CreateButton(GUI_WND_FAN_SMOOTH_CANCEL, STR_APPLY_CANCEL, 1);
    state_.Smooth.Span(Curve());
    for (int32_t i = 0; i < SmoothCurve::kControlCount; ++i)
      CreateFanPointHandle(GUI_WND_FAN_SMOOTH_HANDLE + i, &window_);
    ShowFanSmoothing(false);
  }

  EFI_STATUS LoadFanChart() {
    FAN_CURVE_MODEL model = {};
    RETURN_IF_ERROR(ReadFanCurve(state_.FanId, &model));
    Curve() = ChartCurve::Of(model, state_.Mode == FAN_CONTROL_FULL_SPEED);
    state_.Selected = FAN_CHART_STATE::kNoPoint;
    // The fan may hold duties below its minimum, which the chart has just raised.
    if (model.MinimumDuty != 0) Post(GUI_MSG_FAN_CHART_COMMIT);
    return EFI_SUCCESS;
  }

  EFI_STATUS CommitFanChart() {
    if (Curve().Count == 0) return EFI_NOT_READY;
    // Starting from what the fan holds now keeps the settings that the chart does not carry.
    FAN_CURVE_MODEL model = {};
    RETURN_IF_ERROR(ReadFanCurve(state_.FanId, &model));
    Curve().StoreInto(model);
    return WriteFanCurve(state_.FanId, &model);
  }

  void Reload(uint32_t mode) {
    // The mode comes first, since LoadFanChart builds a different curve for full speed and
    // ShowSmoothButton tests it too.
    state_.Mode = mode;
    LoadFanChart();
    ShowPoints();
    ShowSmoothButton();
  }

  void SetSteps(bool steps) {
    Curve().Steps = steps;
    Post(GUI_MSG_FAN_CHART_COMMIT);
    MarkDirty();
  }

  // The handles have been told already, and must not come back to life under a disabled chart.
  void Disable() {
    ShowFanSmoothing(false);
    // Has to follow ShowFanSmoothing(false), which enables these same handles.
    EnableCurveHandles(false);
  }

  void Click(uint32_t button) {
    if (button == GUI_WND_FAN_SMOOTH_BUTTON) {
      PlaceFanSmoothingHandles();
      ShowFanSmoothing(true);
      WndSetFocus(Find(GUI_WND_FAN_SMOOTH_HANDLE));
    } else if (button == GUI_WND_FAN_SMOOTH_APPLY || button == GUI_WND_FAN_SMOOTH_CANCEL) {
      // The points are taken first, so that the refresh in ShowFanSmoothing already fills the
      // edits with them.
      if (button == GUI_WND_FAN_SMOOTH_APPLY) TakeSmoothCurve();
      ShowFanSmoothing(false);
      WndSetFocus(Find(GUI_WND_FAN_SMOOTH_BUTTON));
    }
  }

  // Control points the user has moved stay where they are while the curve's ends have not moved.
  void PlaceFanSmoothingHandles() {
    if (!state_.Smooth.Spans(Curve())) state_.Smooth.Span(Curve());
  }

  // Enter in either edit takes both values of the point. Set is used and not Move, so the
  // neighbours hold the point back and do not bend to follow it. Finish then shows what was
  // accepted: if 90 was typed and the limit is 70, the edit reads 70.
  EFI_STATUS ApplyFanPointEdits(uint32_t edit) {
    const int32_t index = FanChildIndex(edit);
    const bool isEdit = FanChildRange(edit) == GUI_WND_FAN_DUTY_EDIT || FanChildRange(edit) == GUI_WND_FAN_TEMP_EDIT;
    if (!isEdit || !Curve().IsMovable(index)) return EFI_INVALID_PARAMETER;
    // The start point has no edits of its own; what has none keeps its place.
    const GUI_POINT current = Curve().Points[index];
    const GUI_WINDOW* temperature = Find(GUI_WND_FAN_TEMP_EDIT + index);
    const GUI_WINDOW* duty = Find(GUI_WND_FAN_DUTY_EDIT + index);
    Curve().Set(index, {temperature != nullptr ? WndGetValue(temperature).Int() : current.X,
                        duty != nullptr ? PercentToDuty(WndGetValue(duty).Int()) : current.Y});
    Finish(edit);
    return EFI_SUCCESS;
  }

  GUI_RESULT PointMessage(GUI_MESSAGE& message) {
    const uint32_t handle = message.P1.U32();
    // Refers to the stored point itself, so after MoveFanPoint it reads where the point has ended
    // up.
    const GUI_POINT* point = PointOf(handle);
    if (point == nullptr) return EFI_INVALID_PARAMETER;
    const GUI_POINT given = {message.P2.Int(), message.P3.Int()};

    switch (message.Id) {
      case GUI_MSG_FAN_POINT_PIXEL: AnswerPixel(message, *point); break;
      case GUI_MSG_FAN_POINT_DRAG: {
        const GUI_POINT wanted = state_.Scale.FromPixel(given);
        // Asked before the move, because Move bends the neighbours and with them the limits.
        // Smoothing handles are not asked about limits and are judged by where they end up.
        const bool inside = IsSmoothHandle(handle) || Curve().LimitsOf(FanChildIndex(handle)).Holds(wanted);
        MoveFanPoint(handle, wanted);
        // Both tests are needed: a point can land exactly on a wanted place that does not count as
        // inside, and its handle is still sent back to the point's pixel.
        if (inside && *point == wanted) break;
        AnswerPixel(message, *point);
        return GUI_STATUS_REFUSED;
      }
      case GUI_MSG_FAN_POINT_NUDGE:
        MoveFanPoint(handle, {point->X + given.X, point->Y + given.Y});
        Finish(handle);
        break;
      case GUI_MSG_FAN_POINT_APPLY:
        // Moving a point to where it already is puts it through its neighbours' limits again;
        // TakeSmoothCurve relies on this after setting the points directly.
        MoveFanPoint(handle, *point);
        Finish(handle);
        break;
      default: FocusChanged(handle, message.P2.Bool()); break;
    }
    return EFI_SUCCESS;
  }

 private:
  ChartCurve& Curve() const { return state_.Curve; }

  const GUI_POINT* PointOf(uint32_t handle) const {
    const int32_t index = FanChildIndex(handle);
    if (IsSmoothHandle(handle)) return index < SmoothCurve::kControlCount ? &state_.Smooth.Controls[index] : nullptr;
    return FanChildRange(handle) == GUI_WND_FAN_POINT_HANDLE && Curve().IsMovable(index) ? &Curve().Points[index]
                                                                                         : nullptr;
  }

  void AnswerPixel(GUI_MESSAGE& message, GUI_POINT point) const {
    const GUI_POINT pixel = state_.Scale.ToPixel(point);
    message.P2 = pixel.X;
    message.P3 = pixel.Y;
  }

  void CreateEdit(uint32_t id, FanTableRow row, int32_t value) {
    const GUI_RECT cell = FanTableCell(window_, Curve().Count, row, FanChildIndex(id) + 1);
    CtlCreateNumericEdit(id, &window_, cell.Left, cell.Top, cell.Width(), cell.Height(), value, 0, 100, 1, 0);
  }

  // Rows are counted from the bottom of the plot.
  void CreateButton(uint32_t id, TextRef caption, int32_t row) {
    // With a button 30 high and a gap of 6, row 1 starts 36 above the plot's bottom and row 2
    // starts 72 above it.
    const GUI_RECT& plot = state_.Scale.Plot;
    const GUI_SIZE size = {GfxScaleX(kButtonWidth), GfxScaleY(kCaptionButtonHeight)};
    CreateCaptionImageButton(id, &window_, plot.Right - FanChartGap() - size.Width,
                             plot.Bottom - row * (size.Height + FanChartGap()), size.Width, size.Height, caption);
  }

  void MoveFanPoint(uint32_t handle, GUI_POINT wanted) {
    if (IsSmoothHandle(handle)) {
      state_.Smooth.Move(FanChildIndex(handle), wanted);
    } else {
      Curve().Move(FanChildIndex(handle), wanted);
    }
    ShowPoints();
  }

  // The sender travels in P1, by which FanCurveChartProc knows a commit from a smoothing handle
  // and answers it without writing to the fan.
  void Finish(uint32_t sender) {
    Post(GUI_MSG_FAN_CHART_COMMIT, sender);
    ShowPoints();
  }

  // Brings the handles, the edits and the plot in line with the points.
  void ShowPoints() {
    for (GUI_WINDOW& child : ChildrenOf(&window_)) {
      const int32_t index = FanChildIndex(child.Id);
      switch (FanChildRange(child.Id)) {
        case GUI_WND_FAN_POINT_HANDLE:
        case GUI_WND_FAN_SMOOTH_HANDLE: WndPostId(&child, GUI_MSG_FAN_HANDLE_PLACE); break;
        case GUI_WND_FAN_DUTY_EDIT: WndSetValue(&child, DutyToPercent(Curve().Points[index].Y)); break;
        case GUI_WND_FAN_TEMP_EDIT: WndSetValue(&child, Curve().Points[index].X); break;
        default: break;
      }
    }
    // The margin that was taken off when the plot was laid out is added again, so the repaint
    // takes in handles that stick out over the plot's edge and leaves out the table.
    const GUI_RECT plot = state_.Scale.Plot.Inflated(GfxScaleY(kPlotMargin), GfxScaleY(kPlotMargin));
    WndInvalidate(&window_, &plot);
  }

  // A smoothing handle counts as no point, so its gain clears the selection. A loss clears it only
  // while it is still this point's, so a gain that another handle has reported first survives.
  void FocusChanged(uint32_t handle, bool gained) {
    const int32_t index = IsSmoothHandle(handle) ? FAN_CHART_STATE::kNoPoint : FanChildIndex(handle);
    if (gained) {
      state_.Selected = index;
    } else if (state_.Selected == index) {
      state_.Selected = FAN_CHART_STATE::kNoPoint;
    }
    MarkDirty();
  }

  // All points are set before any is checked against its neighbours, or the old curve would hold the new one back.
  void TakeSmoothCurve() {
    // With a Count of 7 the full-speed point is 5, so samples is 4 and points 1 to 5 take samples
    // 0 to 4.
    const int32_t samples = Curve().FullSpeedIndex() - 1;
    for (int32_t k = 1; Curve().IsMovable(k); ++k) {
      Curve().Points[k] = state_.Smooth.Sample(k - 1, samples);
      Post(GUI_MSG_FAN_POINT_APPLY, GUI_WND_FAN_POINT_HANDLE + k);
    }
    // The last control point may sit a step below full duty; the full-speed point never does.
    Curve().Points[Curve().FullSpeedIndex()].Y = kFanFullDuty;
    // The start point is not sampled, but its limits may have changed with point 1, so it is
    // fitted in again.
    Curve().Set(0, Curve().Points[0]);
  }

  void EnableCurveHandles(bool enable) const {
    for (int32_t i = 0; Curve().IsMovable(i); ++i) WndEnable(Find(GUI_WND_FAN_POINT_HANDLE + i), enable);
  }

  void ShowSmoothButton() const {
    WndShow(Find(GUI_WND_FAN_SMOOTH_BUTTON), !state_.Smoothing && state_.Mode == FAN_CONTROL_MANUAL);
  }

  // Swaps the two sets of handles: while the smoothing ones are shown, the curve's own are
  // disabled, so that a drag can only shape the smooth curve.
  void ShowFanSmoothing(bool on) {
    state_.Smoothing = on;
    EnableCurveHandles(!on);
    for (int32_t i = 0; i < SmoothCurve::kControlCount; ++i) {
      GUI_WINDOW* handle = Find(GUI_WND_FAN_SMOOTH_HANDLE + i);
      WndShow(handle, on);
      if (on) WndBringToTop(handle);
    }
    WndShow(Find(GUI_WND_FAN_SMOOTH_APPLY), on);
    WndShow(Find(GUI_WND_FAN_SMOOTH_CANCEL), on);
    ShowSmoothButton();
    ShowPoints();
  }
};

GUI_RESULT FanCurveChartProc(GUI_MESSAGE& message) {
  FanChart chart(*message.Target);
  const FAN_CHART_STATE& state = StateOf<FAN_CHART_STATE>(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: chart.CreateFanChartControls(); break;
    case GUI_MSG_PAINT: PaintFanChart(message); break;
    case GUI_MSG_ENABLE:
      if (!message.P1.Bool()) chart.Disable();
      break;
    case GUI_MSG_NOTIFY_CLICKED: chart.Click(message.P1.U32()); break;
    case GUI_MSG_NOTIFY_ENTER: return message.Answer(chart.ApplyFanPointEdits(message.P1.U32()));
    case GUI_MSG_REFRESH: WndPostMessage(message.Target, GUI_MSG_FAN_CHART_RELOAD, state.Mode); break;
    case GUI_MSG_FAN_CHART_LOAD: return message.Answer(chart.LoadFanChart());
    case GUI_MSG_FAN_CHART_RELOAD: chart.Reload(message.P1.U32()); return message.Answer();
    case GUI_MSG_FAN_CHART_COMMIT:
      return message.Answer(IsSmoothHandle(message.P1.U32()) ? EFI_SUCCESS : chart.CommitFanChart());
    case GUI_MSG_FAN_POINT_PIXEL:
    case GUI_MSG_FAN_POINT_DRAG:
    case GUI_MSG_FAN_POINT_NUDGE:
    case GUI_MSG_FAN_POINT_APPLY:
    case GUI_MSG_FAN_POINT_FOCUS: return message.Answer(chart.PointMessage(message));
    case GUI_MSG_FAN_CHART_GET_ABSOLUTE: return message.Answer(state.Curve.Absolute);
    case GUI_MSG_FAN_CHART_GET_STEP: return message.Answer(state.Curve.Steps);
    case GUI_MSG_FAN_CHART_SET_STEP: chart.SetSteps(message.P1.Bool()); return message.Answer();
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

// The table of edits has taken the place of the point editor and its spin boxes. Their ids stay registered for plug-ins
// to derive from, and hand everything to their bases.
GUI_RESULT FanPointEditorProc(GUI_MESSAGE& /*message*/) { return GUI_RESULT_PASS_TO_BASE; }
GUI_RESULT SpinBoxProc(GUI_MESSAGE& /*message*/) { return GUI_RESULT_PASS_TO_BASE; }

}  // namespace

// A constexpr variable at namespace scope has internal linkage by default; extern lets other files
// refer to it.
extern constexpr WindowClass kFanChartClass = DefineClass<FAN_CHART_STATE, GUI_CLASS_DEFAULT>(FanCurveChartProc);

extern constexpr WindowClass kFanPointEditorClass =
    DefineClass<GUI_CLASS_FAN_POINT_EDITOR, GUI_CLASS_DIALOG>(FanPointEditorProc);
extern constexpr WindowClass kSpinBoxClass = DefineClass<GUI_CLASS_SPIN_BOX, GUI_CLASS_DEFAULT>(SpinBoxProc);

int32_t FanChartGap() { return GfxScaleY(kGap); }

// The point count must not be zero. In a chart 700 wide and 500 high with seven points, a row
// height of 28 and a gap of 6, the duty of point 3 stands in column 4 of row 1: left 400, top 500
// - 28 - 34 = 438, width 100 - 3 = 97.
GUI_RECT FanTableCell(const GUI_WINDOW& chart, int32_t pointCount, FanTableRow row, int32_t column) {
  const int32_t width = chart.Width() / pointCount;
  const int32_t height = GfxScaleY(kTableRowHeight);
  const int32_t top = chart.Height() - height - static_cast<int32_t>(row) * (height + FanChartGap());
  return GUI_RECT::At(column * width, top, width - FanChartGap() / 2, height);
}
