// The draggable part of a scroll bar. Its value word is its image's id.
#include "gui/controls/drag.h"
#include "gui/engine/image/images.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/window/window.h"

namespace {

void Paint(const GUI_MESSAGE& message) {
  const GUI_WINDOW& thumb = *message.Target;
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&message, &context)) return;
  WndStretchBitmap(&context, GfxGetImage(thumb.Value.U32()), 0, 0, thumb.Width(), thumb.Height(), GUI_BLIT_BLEND);
}

// The bar confines the pointer to the line on which the thumb's centre moves, so that is where the thumb is held.
void GrabAtCentre(GUI_MESSAGE& press) {
  const GUI_POINT centre = press.Target->ClientRect().Centre();
  press.P1 = centre.X;
  press.P2 = centre.Y;
  const GUI_POINT onScreen = WndClientToScreenPoint(press.Target, centre);
  WndSetPointerPosition(onScreen.X, onScreen.Y);
}

GUI_RESULT ScrollThumbProc(GUI_MESSAGE& message) {
  switch (message.Id) {
    case GUI_MSG_PAINT: Paint(message); break;
    case GUI_MSG_BUTTON1_DOWN: GrabAtCentre(message); break;
    case GUI_MSG_NOTIFY_DRAG_BEGIN:
    case GUI_MSG_NOTIFY_DRAG_MOVE:
    case GUI_MSG_NOTIFY_DRAG_END: WndForwardMessage(message.Target->Parent, &message); break;
    case GUI_MSG_DESTROY:
      if (CtlIsDragging(message.Target)) WndSetPointerClip(nullptr);
      break;
    default: break;
  }
  CtlHandleWindowDrag(&message);
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kScrollThumbClass =
    DefineClass<GUI_CLASS_SCROLL_THUMB, GUI_CLASS_DEFAULT>(ScrollThumbProc);
