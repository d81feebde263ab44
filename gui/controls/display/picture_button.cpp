#include "gui/controls/display/picture_button.h"

#include <utility>

#include "gui/controls/looks.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/window/window.h"
#include "record/theme_ids.h"

namespace {

class PictureButton : public WindowWith<PICTURE_BUTTON_DATA> {
 public:
  using WindowWith::WindowWith;

  void PictureButtonPaint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return;
    const Look look = CurrentLook(window_);
    if (const GUI_BITMAP* image = look.Icon.Image) {
      LightBackground(context);
      WndDrawBitmap(&context, image, (Width() - image->Width) / 2, (Height() - image->Height) / 2, GUI_BLIT_BLEND);
      return;
    }
    // A fill without alpha would clear what lies behind.
    if (look.Icon.Colour != GUI_COLOUR_TRANSPARENT) WndFillRect(&context, nullptr, look.Icon.Colour);
    const GUI_SIZE size = TextSize(window_.Text, &context.TextStyle);
    WndDrawTextById(&context, (Width() - size.Width) / 2, (Height() - size.Height) / 2, window_.Text);
  }

  void Press(GUI_POINT point) {
    if (state_.Locked || state_.Dragging) return;
    state_.Grab.Take(window_);
    state_.GrabPoint = point;
    state_.Dragging = true;
  }

  void Move(GUI_POINT point) const {
    if (!state_.Dragging) return;
    WndSetPosition(&window_, window_.Rect.Left - state_.GrabPoint.X + point.X,
                   window_.Rect.Top - state_.GrabPoint.Y + point.Y);
  }

  void Release() {
    if (!state_.Dragging) NotifyParent(GUI_MSG_NOTIFY_CLICKED);
    EndDrag();
  }

  void EndDrag() {
    if (std::exchange(state_.Dragging, false)) state_.Grab.Release(window_);
  }

  void SetTag(int32_t tag) { state_.Tag = tag; }
  void SetLocked(bool locked) { state_.Locked = locked; }

 private:
  void LightBackground(GUI_PAINT_CONTEXT& context) const {
    if (Has(GUI_FLAG_PRESSED)) {
      WndAdjustBrightness(&context, nullptr, GUI_BLIT_DARKEN_32);
    } else if (Has(GUI_FLAG_FOCUS)) {
      WndAdjustBrightness(&context, nullptr, GUI_BLIT_LIGHTEN_64);
    } else if (Has(GUI_FLAG_HOVER)) {
      WndAdjustBrightness(&context, nullptr, GUI_BLIT_LIGHTEN_32);
    }
  }
};

GUI_RESULT PictureButtonProc(GUI_MESSAGE& message) {
  PictureButton button(*message.Target);
  switch (message.Id) {
    case GUI_MSG_DESTROY: button.EndDrag(); break;
    case GUI_MSG_PAINT: button.PictureButtonPaint(message); break;
    case GUI_MSG_FOCUS_CHANGED:
    case GUI_MSG_HOVER_CHANGED: WndMarkDirty(message.Target); break;
    case GUI_MSG_POINTER_ENTER: WndSetPointerShape(GUI_POINTER_HAND); break;
    case GUI_MSG_BUTTON1_DOWN: button.Press(MessagePoint(message)); break;
    case GUI_MSG_POINTER_MOVE: button.Move(MessagePoint(message)); break;
    case GUI_MSG_BUTTON1_UP: button.Release(); break;
    case GUI_MSG_BUTTON1_DBLCLK: WndNotifyParent(message.Target, GUI_MSG_NOTIFY_ALT_CLICKED); break;
    case GUI_MSG_PICTURE_SET_TAG: button.SetTag(message.P1.Int()); break;
    case GUI_MSG_PICTURE_SET_LOCKED: button.SetLocked(message.P1.Bool()); break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kPictureButtonClass =
    DefineClass<PICTURE_BUTTON_DATA, GUI_CLASS_DEFAULT>(PictureButtonProc);

GUI_WINDOW* CtlCreatePictureButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                   uint32_t imageId, TextRef caption) {
  GUI_WINDOW* button = WndCreate(id, parent, x, y, width, height, caption, GUI_FLAG_CONTROL, GUI_CLASS_PICTURE_BUTTON);
  ApplyLook(button, {.State = GUI_STATE_ALL, .Text = THEME_COLOR_TEXT, .Icon = imageId});
  return button;
}
