/*
 * Draws the handle of one chart point and turns keys and drags into messages for the chart, which
 * alone decides where the point goes. A PointHandle is built around the window for each message,
 * and what must last between messages lives in HandleState. A drag runs from BeginDrag through
 * PointerMoved to EndDrag; the last two report the pointer to the chart and then centre the handle
 * on the pixel that the same message holds afterwards. Outside a drag, Place asks the chart for
 * the point's pixel.
 */
#include "gui/pages/fans/point_handle.h"

#include "gui/controls/drag.h"
#include "gui/engine/image/images.h"
#include "gui/engine/lifecycle/clock.h"
#include "gui/engine/lifecycle/display.h"
#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/bitmap.h"
#include "gui/engine/window/window.h"
#include "gui/pages/fans/fan_chart.h"
#include "gui/pages/shared/page_painter.h"

namespace {

constexpr int32_t kHandleSize = 32;  // design pixels
constexpr int32_t kRingThickness = 2;
constexpr int32_t kDiscInset = 4;
constexpr uint64_t kLargeScreenMovePauseUs = 20'000;

struct HandleState {
  static constexpr uint16_t kClass = GUI_CLASS_FAN_POINT_HANDLE;
  PointerGrab Grab;
  uint64_t NextMove;
  bool Dragging;
  bool Moved;  // during this drag
};

GUI_COLOUR FanThemeImageColour(uint32_t imageId) {
  const GUI_BITMAP* image = GfxGetImage(imageId);
  if (image == nullptr) return GuiGetThemeColor(THEME_COLOR_FAN_CURVE);
  return GfxGetPixel(image, image->Width / 2, image->Height / 2);
}

// Up gives +1 because a point's Y is its duty, which grows upwards while pixels grow downwards. An
// unlisted key gives {0, 0}, which Key takes as no nudge.
GUI_POINT NudgeOf(uint64_t key) {
  switch (key) {
    case GUI_KEY_UP: return {0, 1};
    case GUI_KEY_DOWN: return {0, -1};
    case GUI_KEY_RIGHT: return {1, 0};
    case GUI_KEY_LEFT: return {-1, 0};
    default: return {};
  }
}

class PointHandle : public WindowWith<HandleState> {
 public:
  using WindowWith::WindowWith;

  // While it is dragged it follows the pointer, which moves in finer steps than the point.
  void Place() const {
    // The chart answers in the query itself, so CentreOn reads P2 and P3 of the same message.
    // During a drag it is not even asked, as the point's own pixel would pull the handle off the
    // pointer.
    GUI_MESSAGE query = MakeMessage(Chart(), GUI_MSG_FAN_POINT_PIXEL, window_.Id);
    if (!state_.Dragging && WndDispatch(&query) == EFI_SUCCESS) CentreOn(query);
  }

  void Paint(const GUI_MESSAGE& message) const {
    PagePainter painter(message);
    if (!painter) return;
    // The size is odd, so half of it rounded down is the centre pixel: a handle of 33 pixels has
    // radius 16, and an inset of 4 gives a disc of radius 12 with room for the focus ring around
    // it.
    const int32_t radius = Width() / 2;
    const GUI_COLOUR colour = Colour();
    WndDrawEllipse(painter.Context(), radius - Inset(), radius - Inset(), radius, radius, 0, colour);
    if (Has(GUI_FLAG_FOCUS) && !Has(GUI_FLAG_DISABLED)) {
      WndDrawEllipse(painter.Context(), radius, radius, radius, radius, kRingThickness, colour);
    }
    painter.SetFont(kDefaultTextSize, THEME_COLOR_FAN_HANDLE_TEXT);
    painter.WriteIn(ClientRect(), IsSmoothing() ? Formatted(u"%c", u'A' + Index()) : Formatted(u"%d", Index()),
                    GUI_ALIGN_CENTER);
  }

  GUI_RESULT Key(GUI_MESSAGE& message) const {
    const GUI_POINT step = NudgeOf(message.P1);
    // Answered before the base class sees it, so that it does not also move the focus.
    if ((message.P2 & GUI_MOD_SHIFT) != 0 && step != GUI_POINT{}) {
      WndPostMessage3(Chart(), GUI_MSG_FAN_POINT_NUDGE, window_.Id, step.X, step.Y);
      return message.AnswerAndPass();
    }
    // Plain Left on the first point, whose id is the base of the range, is left to the chart.
    // Shift with Left has already returned above as a nudge.
    if (message.P1 == GUI_KEY_LEFT && window_.Id == GUI_WND_FAN_POINT_HANDLE) {
      return message.Answer(WndForwardMessage(Chart(), &message));
    }
    if (message.P1 != GUI_KEY_ENTER) return GUI_RESULT_PASS_TO_BASE;
    GUI_WINDOW* edit = IsSmoothing() ? nullptr : WndFindChild(Chart(), GUI_WND_FAN_DUTY_EDIT + Index());
    if (edit != nullptr) WndSetFocus(edit);
    return message.Answer();
  }

  void FocusChanged(GUI_WORD gained) const {
    MarkDirty();
    NotifyParent(GUI_MSG_FAN_POINT_FOCUS, gained);
  }

  void BeginDrag() const {
    if (state_.Dragging || !WndIsEnabled(&window_)) return;
    WndSetFocus(&window_);
    WndBringToTop(&window_);
    // What an earlier drag left behind is cleared before the pointer is captured. The pointer is
    // then put on the handle's centre, so that a click without movement matches the centre in
    // FanHandleDragPosition and leaves the point alone.
    state_ = {.Grab = {}, .NextMove = 0, .Dragging = true, .Moved = false};
    state_.Grab.Take(window_);
    WndSetPointerShape(GUI_POINTER_DRAG);
    const GUI_POINT centre = WndScreenRect(&window_).Centre();
    WndSetPointerPosition(centre.X, centre.Y);
  }

  void PointerMoved() const {
    if (!state_.Dragging) return;
    if (FanDragNeedsTheProcessor()) {
      // Moves that come too soon are dropped, not queued: after one handled at 1,000,000
      // microseconds, one at 1,010,000 does nothing. EndDrag makes up for the last of them.
      if (GetMicroseconds() < state_.NextMove) return;
      state_.NextMove = GetMicroseconds() + kLargeScreenMovePauseUs;
    }
    FanHandleDragPosition();
  }

  void EndDrag() const {
    if (!state_.Dragging) return;
    FanHandleDragPosition();  // the last move may have been skipped
    // The drag must end before Place, which does nothing while Dragging is set. Place then takes
    // the handle from the pointer to the point's own pixel, and the commit goes out last, even
    // after a mere click.
    StopDragging();
    WndSetPointerShape(GUI_POINTER_HAND);
    Place();
    WndInvalidate(Chart());
    NotifyParent(GUI_MSG_FAN_CHART_COMMIT);
  }

  void StopDragging() const {
    state_.Grab.Release(window_);
    state_.Dragging = false;
  }

 private:
  GUI_WINDOW* Chart() const { return window_.Parent; }
  int32_t Index() const { return FanChildIndex(window_.Id); }
  bool IsSmoothing() const { return FanChildRange(window_.Id) == GUI_WND_FAN_SMOOTH_HANDLE; }
  static int32_t Inset() { return GfxScaleY(kDiscInset); }

  GUI_COLOUR Colour() const {
    if (IsSmoothing()) return GuiGetThemeColor(THEME_COLOR_FAN_SMOOTHING);
    if (Has(GUI_FLAG_DISABLED)) return FanThemeImageColour(THEME_IMAGE_FAN_HANDLE_DISABLED);
    return FanThemeImageColour(Has(GUI_FLAG_FOCUS) ? THEME_IMAGE_FAN_HANDLE_FOCUSED : THEME_IMAGE_FAN_HANDLE);
  }

  void CentreOn(const GUI_MESSAGE& answer) const {
    const GUI_POINT corner = {answer.P2.Int() - Width() / 2, answer.P3.Int() - Height() / 2};
    if (corner != window_.Rect.Origin()) WndSetPosition(&window_, corner.X, corner.Y);
  }

  // Pixels convert to a point by rounding down, so a mere click must not count as a move.
  void FanHandleDragPosition() const {
    const GUI_POINT pointer = WndScreenToClientPoint(Chart(), WndGetPointerPosition());
    // Only the first move is held against the centre. Once Moved is set, coming back to the
    // starting pixel is reported like any other position.
    if (!state_.Moved && pointer == window_.Rect.Centre()) return;
    state_.Moved = true;
    GUI_MESSAGE drag = MakeMessage(Chart(), GUI_MSG_FAN_POINT_DRAG, window_.Id, pointer.X, pointer.Y);
    WndDispatch(&drag);
    CentreOn(drag);
  }
};

GUI_RESULT FanPointHandleProc(GUI_MESSAGE& message) {
  const PointHandle handle(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: WndPostId(message.Target, GUI_MSG_FAN_HANDLE_PLACE); break;
    case GUI_MSG_DESTROY: handle.StopDragging(); break;
    case GUI_MSG_PAINT: handle.Paint(message); break;
    case GUI_MSG_FAN_HANDLE_PLACE: handle.Place(); return message.Answer();
    case GUI_MSG_KEY: return handle.Key(message);
    case GUI_MSG_FOCUS_CHANGED: handle.FocusChanged(message.P1); break;
    case GUI_MSG_POINTER_ENTER: WndSetPointerShape(GUI_POINTER_HAND); break;
    case GUI_MSG_POINTER_LEAVE:
      // While a live window holds the capture, the pointer's shape is left as it is, so that
      // leaving the handle in mid-drag does not bring back the arrow.
      if (!WndIsAlive(WndGetCapture())) WndSetPointerShape(GUI_POINTER_ARROW);
      break;
    case GUI_MSG_BUTTON1_DOWN: handle.BeginDrag(); return message.Answer();
    case GUI_MSG_POINTER_MOVE: handle.PointerMoved(); break;
    case GUI_MSG_BUTTON1_UP: handle.EndDrag(); break;
    case GUI_MSG_BUTTON1_DBLCLK: WndPostMessage(message.Target, GUI_MSG_KEY, GUI_KEY_ENTER); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kFanPointHandleClass = DefineClass<HandleState, GUI_CLASS_DEFAULT>(FanPointHandleProc);

GUI_WINDOW* CreateFanPointHandle(uint32_t id, GUI_WINDOW* chart) {
  const int32_t size = GfxScaleY(kHandleSize) | 1;  // so that it has a centre pixel
  return WndCreate(id, chart, 0, 0, size, size, nullptr, GUI_FLAG_CONTROL, GUI_CLASS_FAN_POINT_HANDLE);
}

bool FanDragNeedsTheProcessor() {
  const SCREEN_SIZE screen = CurrentScreenSize();
  // One side beyond the design size is enough. A capture held by a window other than a handle does
  // not count.
  const bool large = screen.Width > kDesignScreenSize.Width || screen.Height > kDesignScreenSize.Height;
  return large && WndIsAlive(WndGetCapture()) && WndIsClass(WndGetCapture(), GUI_CLASS_FAN_POINT_HANDLE);
}
