// The arrow of a drop-down list: a check box whose value says whether the list is open.
#include "gui/controls/looks.h"
#include "gui/engine/image/images.h"
#include "gui/engine/raster/bitmap.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

THEME_IMAGE ImageOf(const GUI_WINDOW& arrow) {
  const bool open = arrow.Value.Bool();
  if (arrow.Has(GUI_FLAG_DISABLED)) return open ? THEME_IMAGE_DROP_DOWN_OPEN : THEME_IMAGE_DROP_DOWN_DISABLED;
  if (arrow.Has(GUI_FLAG_HOVER) || arrow.Has(GUI_FLAG_PRESSED)) {
    return open ? THEME_IMAGE_DROP_DOWN_OPEN_ACTIVE : THEME_IMAGE_DROP_DOWN_CLOSED_ACTIVE;
  }
  return open ? THEME_IMAGE_DROP_DOWN_OPEN : THEME_IMAGE_DROP_DOWN_CLOSED;
}

void DropDownArrowPaint(const GUI_MESSAGE& message) {
  const GUI_WINDOW& arrow = *message.Target;
  const GUI_BITMAP* image = GfxGetImage(ImageOf(arrow));
  GUI_PAINT_CONTEXT context;
  if (image == nullptr || !WndBeginPaint(&message, &context)) return;
  // One pixel right of centre, as the line on its left takes one.
  DrawIconWithin(&context, *image, GUI_RECT::At(1, 0, arrow.Width(), arrow.Height()));
  const GUI_COLOUR ink = GfxGetPixel(image, image->Width / 2, image->Height / 2);
  WndDrawLine(&context, 0, 2, 0, arrow.Height() - 4, ink);
}

GUI_RESULT DropDownArrowProc(GUI_MESSAGE& message) {
  if (message.Id != GUI_MSG_PAINT) return GUI_RESULT_PASS_TO_BASE;
  DropDownArrowPaint(message);
  return GUI_RESULT_HANDLED;
}

}  // namespace

extern constexpr WindowClass kDropDownArrowClass =
    DefineClass<GUI_CLASS_DROP_DOWN_ARROW, GUI_CLASS_CHECK_BOX>(DropDownArrowProc);
