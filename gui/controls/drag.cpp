#include "gui/controls/drag.h"

#include <utility>

#include "gui/engine/lifecycle/clock.h"
#include "gui/engine/window/window.h"

namespace {

constexpr uint64_t kModalRepaintMs = 300;

// There is one pointer, so there is one drag at a time.
struct GUI_DRAG_STATE {
  GUI_WINDOW* Window;
  GUI_POINT GrabPoint;
  PointerGrab Grab;
  uint64_t NextRepaint;
};
constinit GUI_DRAG_STATE gDrag = {};

bool Begin(GUI_WINDOW& window, GUI_POINT point) {
  if (CtlIsDragging(gDrag.Window) || !GUI_RECT{0, 0, window.Width(), window.Height()}.Contains(point.X, point.Y)) {
    return false;
  }
  WndBringToTop(&window);
  gDrag = {.Window = &window, .GrabPoint = point, .Grab = {}, .NextRepaint = 0};
  gDrag.Grab.Take(window);
  WndSetPointerShape(GUI_POINTER_DRAG);
  WndPostMessage(&window, GUI_MSG_NOTIFY_DRAG_BEGIN, point.X, point.Y);
  return true;
}

void Move(GUI_WINDOW& window, GUI_POINT point) {
  WndMoveTo(&window, window.Rect.Left - gDrag.GrabPoint.X + point.X, window.Rect.Top - gDrag.GrabPoint.Y + point.Y);
  WndSendId(&window, GUI_MSG_NOTIFY_DRAG_MOVE);
  // What a dialog paints around itself lies outside its rectangle, and would leave a trail.
  if (&window == gWindows.Modal && GetMilliseconds() > gDrag.NextRepaint) {
    gDrag.NextRepaint = GetMilliseconds() + kModalRepaintMs;
    WndInvalidate(gWindows.Desktop);
  }
}

void Stop(GUI_WINDOW& window, GUI_POINTER_SHAPE shape) {
  gDrag.Grab.Release(window);
  gDrag = {};
  WndInvalidate(gWindows.Desktop);
  WndSetPointerShape(shape);
}

}  // namespace

// Going by the capture, a drag cannot outlast a window that was released without a message.
bool CtlIsDragging(const GUI_WINDOW* window) {
  return window == gDrag.Window && window == WndGetCapture() && WndIsAlive(window);
}

bool CtlHandleWindowDrag(GUI_MESSAGE* message) {
  if (message == nullptr || message->Target == nullptr) return false;
  GUI_WINDOW& window = *message->Target;
  switch (message->Id) {
    case GUI_MSG_BUTTON1_DOWN: return Begin(window, MessagePoint(*message));
    case GUI_MSG_POINTER_MOVE:
      if (!CtlIsDragging(&window)) return false;
      Move(window, MessagePoint(*message));
      return true;
    case GUI_MSG_BUTTON1_UP:
      if (!CtlIsDragging(&window)) return false;
      Stop(window, GUI_POINTER_HAND);
      WndPostId(&window, GUI_MSG_NOTIFY_DRAG_END);
      return true;
    case GUI_MSG_DESTROY:
      if (CtlIsDragging(&window)) Stop(window, GUI_POINTER_ARROW);
      return false;
    case GUI_MSG_POINTER_ENTER: WndSetPointerShape(GUI_POINTER_HAND); return true;
    case GUI_MSG_POINTER_LEAVE: WndSetPointerShape(GUI_POINTER_ARROW); return true;
    default: return false;
  }
}

void PointerGrab::Take(GUI_WINDOW& window) { Saved = WndExchangeHook(&window); }

void PointerGrab::Release(GUI_WINDOW& window) {
  GUI_WINDOW* saved = std::exchange(Saved, nullptr);
  if (WndGetCapture() == &window) WndExchangeHook(WndIsAlive(saved) ? saved : nullptr);
}
