// A track that runs from black to the full colour, with a knob below it: where the knob stands is the brightness.
#include "gui/engine/image/images.h"
#include "gui/engine/raster/bitmap.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/window/pointer.h"
#include "gui/engine/window/window.h"
#include "gui/pages/lighting/color_picker.h"
#include "record/theme_ids.h"

namespace {

// One pixel for each brightness from 0 to 255. Render, the knob's position and the pointer's
// confinement all count on this, so the length cannot change alone.
constexpr int32_t kTrackLength = 256;
constexpr int32_t kTrackHeight = 16;
constexpr int32_t kKnobRow = 16;

// Bitmap holds the painted track, and Rendered is the colour it was last drawn for. Dragging tells
// Destroy whether the pointer is still confined.
struct BRIGHTNESS_SLIDER_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_BRIGHTNESS_SLIDER;
  GUI_BITMAP Bitmap;
  HSV Rendered;
  bool Dragging;
};
static_assert(sizeof(BRIGHTNESS_SLIDER_DATA) <= 80);

// A theme without the image yields the origin, so callers can calculate without a test of their
// own.
GUI_POINT HotspotOf(THEME_IMAGE id) {
  const GUI_BITMAP* image = GfxFindImage(id);
  return image != nullptr ? image->Hotspot() : GUI_POINT{};
}

class BrightnessSlider : public WindowWith<BRIGHTNESS_SLIDER_DATA> {
 public:
  using WindowWith::WindowWith;

  void Create() const {
    GfxBitmapInit(&state_.Bitmap, kTrackLength, kTrackHeight);
    const GUI_BITMAP* knob = GfxFindImage(THEME_IMAGE_SLIDER_KNOB);
    const GUI_SIZE size = knob != nullptr ? knob->Size() : GUI_SIZE{};
    WndCreate(GUI_WND_RGB_SLIDER_KNOB, &window_, HotspotOf(THEME_IMAGE_SLIDER_KNOB).X, kKnobRow, size.Width,
              size.Height, nullptr, GUI_FLAG_VISIBLE, GUI_CLASS_COLOR_KNOB);
  }

  void Destroy() const {
    // A window destroyed in the middle of a drag would otherwise leave the pointer confined to a
    // track that is gone.
    if (state_.Dragging) WndSetPointerClip(nullptr);
    GfxBitmapFreePixels(&state_.Bitmap);
  }

  void Paint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return;
    const GUI_BITMAP* knob = GfxFindImage(THEME_IMAGE_SLIDER_KNOB);
    const int32_t knobHeight = knob != nullptr ? knob->Height : kTrackHeight;
    // The track is moved right by the hotspot, so that a knob whose left edge is at x points at
    // pixel x. With a hotspot of 8 and a brightness of 100, both the knob's tip and that pixel are
    // at 108.
    WndDrawBitmap(&context, &state_.Bitmap, HotspotOf(THEME_IMAGE_SLIDER_KNOB).X, (knobHeight - kTrackHeight) / 2,
                  GUI_BLIT_COPY);
  }

  void Render(HSV hsv) const {
    // Skips the work when this colour is already drawn. Without pixels nothing is recorded either,
    // so Rendered keeps its old value.
    if (hsv == state_.Rendered || !state_.Bitmap.HasPixels()) return;
    for (int32_t row = 0; row < kTrackHeight; ++row) {
      GUI_COLOUR* pixels = state_.Bitmap.Row(row);
      for (int32_t x = 0; x < kTrackLength; ++x)
        pixels[x] = HsvToArgb(hsv.Hue, hsv.Saturation, static_cast<uint8_t>(x));
    }
    // Rendered changes nowhere else. KnobMoved and TrackReleased compare with it, and Choose takes
    // hue and saturation from it.
    state_.Rendered = hsv;
    if (GUI_WINDOW* knob = Knob()) WndMoveTo(knob, hsv.Value, kKnobRow);
    Invalidate();
  }

  void TrackReleased(int32_t x) const {
    const auto value = static_cast<uint8_t>(x - HotspotOf(THEME_IMAGE_SLIDER_KNOB_PRESSED).X);
    if (value != state_.Rendered.Value) Choose(value, /*render=*/true);
  }

  // Confines the pointer to a line one pixel high and 256 long, shifted by the distance between
  // the grip and the hotspot. Gripped 3 pixels right of the hotspot, the knob still covers its
  // full range, because the line moves 3 pixels with it.
  void KnobDragBegan(GUI_MESSAGE& message) const {
    const GUI_POINT hotspot = HotspotOf(THEME_IMAGE_SLIDER_KNOB_PRESSED);
    const GUI_POINT shift = {message.P1.Int() - hotspot.X, message.P2.Int() - hotspot.Y};
    const GUI_RECT segment = {hotspot.X, kKnobRow, hotspot.X + kTrackLength, kKnobRow + 1};
    const GUI_RECT confine = WndClientToScreenRect(&window_, segment).Offset(shift.X, shift.Y);
    WndSetPointerClip(&confine);  // the pointer stays in sight: hidden, it would give no input
    state_.Dragging = true;
    WndPostMessageTo(window_.Parent, &message);
  }

  // The knob has already moved by now, so its left edge is read back as the brightness. Nothing is
  // reported while it equals the rendered one.
  void KnobMoved() const {
    const GUI_WINDOW* knob = Knob();
    if (knob != nullptr && knob->Rect.Left != state_.Rendered.Value)
      Choose(static_cast<uint8_t>(knob->Rect.Left), false);
  }

  void KnobDragEnded(GUI_MESSAGE& message) const {
    WndPostMessageTo(window_.Parent, &message);
    state_.Dragging = false;
    // Reports the last chosen colour once more when the drag is over, after the end of the drag
    // has been posted to the parent.
    NotifyParent(GUI_MSG_NOTIFY_SELECTION, window_.Value);
    WndSetPointerClip(nullptr);
  }

 private:
  GUI_WINDOW* Knob() const { return WndFindChild(&window_, GUI_WND_RGB_SLIDER_KNOB); }

  // Keeps hue and saturation and replaces the brightness. A click on the track asks for rendering,
  // which also moves the knob; a drag does not, as the knob is already in place.
  void Choose(uint8_t value, bool render) const {
    const uint32_t triple = HSV{state_.Rendered.Hue, state_.Rendered.Saturation, value}.Word();
    window_.Value = triple;
    if (render) Post(GUI_MSG_VALUE_CHANGED, triple);
    NotifyParent(GUI_MSG_NOTIFY_SELECTION, triple);
  }
};

GUI_RESULT BrightnessSliderProc(GUI_MESSAGE& message) {
  const BrightnessSlider slider(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: slider.Create(); break;
    case GUI_MSG_DESTROY: slider.Destroy(); break;
    case GUI_MSG_PAINT: slider.Paint(message); return message.Answer();
    // P1 carries the packed colour, in the form that Choose makes with Word().
    case GUI_MSG_VALUE_CHANGED: slider.Render(HSV::Of(message.P1)); return message.Answer();
    case GUI_MSG_BUTTON1_UP: slider.TrackReleased(message.P1.Int()); break;
    case GUI_MSG_NOTIFY_DRAG_BEGIN: slider.KnobDragBegan(message); return message.Answer();
    case GUI_MSG_NOTIFY_DRAG_MOVE: slider.KnobMoved(); return message.Answer();
    case GUI_MSG_NOTIFY_DRAG_END: slider.KnobDragEnded(message); return message.Answer();
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kBrightnessSliderClass =
    DefineClass<BRIGHTNESS_SLIDER_DATA, GUI_CLASS_DEFAULT>(BrightnessSliderProc);
