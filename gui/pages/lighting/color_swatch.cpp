// A preset colour: a click offers it to the parent.
#include "gui/engine/raster/draw.h"
#include "gui/engine/window/pointer.h"
#include "gui/engine/window/window.h"

namespace {

constexpr GUI_COLOUR kFrameColour = 0xFFA0A0A0;

// The value is filled in as it stands, alpha included, and the frame goes on after the fill so
// that its edge stays visible.
void PaintSwatch(const GUI_MESSAGE& message) {
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&message, &context)) return;
  const GUI_RECT client = message.Target->ClientRect();
  WndFillRect(&context, client, message.Target->Value.U32());
  WndDrawFrame(&context, client, kFrameColour);
}

GUI_RESULT ColorSwatchProc(GUI_MESSAGE& message) {
  GUI_WINDOW* swatch = message.Target;
  switch (message.Id) {
    case GUI_MSG_PAINT: PaintSwatch(message); return message.Answer();
    case GUI_MSG_POINTER_ENTER: WndSetPointerShape(GUI_POINTER_HAND); break;
    // The choice is made on release. The swatch sends its own colour as the value, and the page
    // tells it from a hue triple by the sender's id.
    case GUI_MSG_BUTTON1_UP: WndNotifyParent(swatch, GUI_MSG_NOTIFY_SELECTION, swatch->Value); break;
    // A new value changes nothing but the fill, so a repaint is enough.
    case GUI_MSG_VALUE_CHANGED: WndMarkDirty(swatch); return message.Answer();
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kColorSwatchClass =
    DefineClass<GUI_CLASS_COLOR_SWATCH, GUI_CLASS_DEFAULT>(ColorSwatchProc);
