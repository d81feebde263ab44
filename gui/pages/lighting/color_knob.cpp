// The brightness slider's knob: a picture that can be dragged, and that tells the slider of each step of the drag.
#include "gui/controls/drag.h"
#include "gui/engine/image/images.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

// Pressed is tested before hover, so a knob that has both flags shows the pressed picture.
THEME_IMAGE KnobImage(const GUI_WINDOW& knob) {
  if (knob.Has(GUI_FLAG_PRESSED)) return THEME_IMAGE_SLIDER_KNOB_PRESSED;
  return knob.Has(GUI_FLAG_HOVER) ? THEME_IMAGE_SLIDER_KNOB_HOVER : THEME_IMAGE_SLIDER_KNOB;
}

void PaintKnob(const GUI_MESSAGE& message) {
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&message, &context)) return;
  if (const GUI_BITMAP* image = GfxFindImage(KnobImage(*message.Target)))
    WndDrawBitmap(&context, image, 0, 0, GUI_BLIT_BLEND);
}

// Drag and escape notifications that reach the knob go on to its parent unchanged, which is how
// the slider follows the drag. They return before the drag helper below, which sees only messages
// that the switch has not answered.
GUI_RESULT ColorKnobProc(GUI_MESSAGE& message) {
  switch (message.Id) {
    case GUI_MSG_PAINT: PaintKnob(message); return message.Answer();
    case GUI_MSG_NOTIFY_DRAG_BEGIN:
    case GUI_MSG_NOTIFY_DRAG_MOVE:
    case GUI_MSG_NOTIFY_DRAG_END:
    case GUI_MSG_NOTIFY_ESCAPE: WndPostMessageTo(message.Target->Parent, &message); return message.Answer();
    default: break;
  }
  // Whatever the helper does not take falls through to the base class.
  if (CtlHandleWindowDrag(&message)) return message.Answer();
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kColorKnobClass = DefineClass<GUI_CLASS_COLOR_KNOB, GUI_CLASS_DEFAULT>(ColorKnobProc);
