#include "gui/controls/display/static_picture.h"

#include "gui/controls/looks.h"
#include "gui/engine/image/images.h"
#include "gui/engine/image/skins.h"
#include "gui/engine/window/window.h"

namespace {

void Paint(const GUI_MESSAGE& message) {
  GUI_PAINT_CONTEXT context;
  if (!WndBeginPaint(&message, &context)) return;
  const Look look = CurrentLook(*message.Target);
  GfxDrawSkinStretched(&context, &look.Background, nullptr);
}

GUI_RESULT StaticPictureProc(GUI_MESSAGE& message) {
  switch (message.Id) {
    case GUI_MSG_PAINT: Paint(message); break;
    case GUI_MSG_HOVER_CHANGED: WndInvalidate(message.Target); break;
    case GUI_MSG_POINTER_ENTER:
      WndSetPointerShape(GUI_POINTER_ARROW);
      WndNotifyParent(message.Target, GUI_MSG_NOTIFY_MOUSE_ENTER);
      break;
    case GUI_MSG_POINTER_LEAVE: WndNotifyParent(message.Target, GUI_MSG_NOTIFY_MOUSE_LEAVE); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kStaticPictureClass =
    DefineClass<GUI_CLASS_STATIC_PICTURE, GUI_CLASS_DEFAULT>(StaticPictureProc);

GUI_WINDOW* CtlCreateStaticPicture(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                   ImageRef image) {
  const GUI_SIZE own = ScaledImageSize(image);
  GUI_WINDOW* picture = WndCreate(id, parent, x, y, width != 0 ? width : own.Width, height != 0 ? height : own.Height,
                                  nullptr, GUI_FLAG_VISIBLE, GUI_CLASS_STATIC_PICTURE);
  if (image)
    WndSetStateImage(picture, GUI_STATE_ALL, StyleIndexWord(GfxInternStyle(GfxImageFromIdOrPointer(image), 0)));
  return picture;
}
