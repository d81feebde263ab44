// The colour wheel: hue around it, saturation outwards, at the brightness of the page's colour. A drag carries the
// knob as the pointer, and the parent hears of every colour under it.
#include "gui/controls/drag.h"
#include "gui/engine/image/images.h"
#include "gui/engine/raster/bitmap.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/util/memory.h"
#include "gui/engine/window/pointer.h"
#include "gui/engine/window/window.h"
#include "gui/pages/lighting/color_picker.h"
#include "record/theme_ids.h"

namespace {

constexpr GUI_COLOUR kCornerColour = GUI_COLOUR_BLACK;
// A black corner would vanish against a wheel this dark.
constexpr GUI_COLOUR kDarkCornerColour = 0xFF404040;
// Brightness 0 to 31 gets the grey corner and 32 upwards the black one.
constexpr uint8_t kDarkWheelValue = 32;
constexpr uint8_t kSaturationStep = 0xFE;  // the wheel holds even saturations only

struct COLOR_FIELD_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_COLOR_FIELD;
  GUI_BITMAP Bitmap;
  PointerGrab Grab;
  COLOR_FIELD_MAP* Map;
  // The triple the bitmap shows now. It lets Render skip repeated values, and its brightness is
  // the one that a drag keeps.
  HSV Rendered;
  // In bitmap pixels. Written only when Render meets a cell with the wanted hue and saturation, so
  // without a match the knob stays where it was.
  uint32_t KnobColumn;
  uint32_t KnobRow;
  bool Dragging;
};
static_assert(sizeof(COLOR_FIELD_DATA) <= 80);

class ColorField : public WindowWith<COLOR_FIELD_DATA> {
 public:
  using WindowWith::WindowWith;

  // If the bitmap fails, the map is not allocated either. Render and Pick both test the map before
  // they use it.
  void Create() const {
    if (GfxBitmapInit(&state_.Bitmap, kColorFieldSide, kColorFieldSide) != EFI_SUCCESS) return;
    // The memory has to be zeroed: the builder writes only the cells inside the wheel, and a
    // corner is known by its Valid of 0.
    if (UtilAllocZeroed(&state_.Map, sizeof(COLOR_FIELD_MAP)) == EFI_SUCCESS) BuildColorFieldMap(state_.Map);
  }

  void Destroy() const {
    state_.Grab.Release(window_);
    UtilFreeAndClear(&state_.Map);
    GfxBitmapFreePixels(&state_.Bitmap);
  }

  // Redraws all 256 by 256 pixels from the map and finds the knob's place in the same pass. The
  // map fixes hue and saturation for each cell, so only the brightness comes from the argument.
  void Render(HSV hsv) const {
    if (hsv == state_.Rendered || state_.Map == nullptr || !state_.Bitmap.HasPixels()) return;
    const GUI_COLOUR corner = hsv.Value < kDarkWheelValue ? kDarkCornerColour : kCornerColour;
    // The map stores twice the radius, so an odd saturation would match no cell. 255 becomes 254,
    // which is the outermost ring at radius 127.
    const uint8_t saturation = hsv.Saturation & kSaturationStep;
    for (int32_t row = 0; row < kColorFieldSide; ++row) {
      GUI_COLOUR* pixels = state_.Bitmap.Row(row);
      for (int32_t column = 0; column < kColorFieldSide; ++column) {
        const COLOR_FIELD_CELL& cell = state_.Map->At(column, row);
        if (cell.Valid != kColorFieldInside) {
          pixels[column] = corner;
          continue;
        }
        pixels[column] = HsvToArgb(cell.Hue, cell.Saturation, hsv.Value);
        // Where several pixels share the pair, the last one in row order holds the knob.
        if (cell.Hue == hsv.Hue && cell.Saturation == saturation) {
          state_.KnobColumn = static_cast<uint32_t>(column);
          state_.KnobRow = static_cast<uint32_t>(row);
        }
      }
    }
    state_.Rendered = hsv;
    Invalidate();
  }

  void Paint(const GUI_MESSAGE& message) const {
    GUI_PAINT_CONTEXT context;
    if (!WndBeginPaint(&message, &context)) return;
    WndDrawBitmap(&context, &state_.Bitmap, 0, 0, GUI_BLIT_COPY);
    const GUI_BITMAP* knob = GfxFindImage(THEME_IMAGE_COLOR_FIELD_KNOB);
    // During a drag the pointer itself wears the knob's image, so drawing it here too would show
    // two knobs.
    if (state_.Dragging || knob == nullptr) return;
    const GUI_POINT hotspot = knob->Hotspot();
    WndDrawBitmap(&context, knob, static_cast<int32_t>(state_.KnobColumn) - hotspot.X,
                  static_cast<int32_t>(state_.KnobRow) - hotspot.Y, GUI_BLIT_BLEND);
  }

  // Only prepares the drag; the first colour is picked by the next move or by the release. The
  // parent is told before that, so it already treats those picks as part of a drag.
  void BeginDrag() const {
    state_.Grab.Take(window_);
    state_.Dragging = true;
    WndSendMessage(window_.Parent, GUI_MSG_NOTIFY_DRAG_BEGIN, window_.Id);
    WndSetCustomPointerImage(THEME_IMAGE_COLOR_FIELD_KNOB);
    WndSetPointerShape(GUI_POINTER_CUSTOM);
    // The clip is the whole square, so the pointer can still enter the corners, where Pick ignores
    // it.
    const GUI_RECT confine = WndScreenRect(&window_);
    WndSetPointerClip(&confine);
    Invalidate();
  }

  void PointerMoved(const GUI_MESSAGE& message) const {
    if (state_.Dragging) PickFieldColor(&window_, message.P1.Int(), message.P2.Int(), state_.Rendered.Value);
  }

  void EndDrag(const GUI_MESSAGE& message) const {
    // A release without a press that began in this field picks nothing.
    if (!state_.Dragging) return;
    state_.Grab.Release(window_);
    state_.Dragging = false;
    // Sent ahead of the last pick, so that the page has left its drag state and passes that colour
    // on to its other controls.
    WndSendMessage(window_.Parent, GUI_MSG_NOTIFY_DRAG_END, window_.Id);
    WndSetPointerShape(GUI_POINTER_ARROW);
    WndSetPointerClip(nullptr);
    PickFieldColor(&window_, message.P1.Int(), message.P2.Int(), state_.Rendered.Value);
    Invalidate();
  }

  // Works from the map instead of the drawn pixels. All three numbers are checked first, as the
  // first two index the map and the third is narrowed to a byte.
  void Pick(int32_t column, int32_t row, int32_t value) const {
    const auto outside = [](int32_t n) { return n < 0 || n >= kColorFieldSide; };  // 256 steps on all three
    if (outside(column) || outside(row) || outside(value) || state_.Map == nullptr) return;
    const COLOR_FIELD_CELL& cell = state_.Map->At(column, row);
    if (cell.Valid != kColorFieldInside) return;
    // For example, hue 10, saturation 20 and brightness 30 pack into 0x1E140A.
    const uint32_t triple = HSV{cell.Hue, cell.Saturation, static_cast<uint8_t>(value)}.Word();
    window_.Value = triple;
    // The field needs its own message to redraw, because the page does not send a triple back to
    // the control that reported it.
    Post(GUI_MSG_VALUE_CHANGED, triple);
    NotifyParent(GUI_MSG_NOTIFY_SELECTION, triple);
  }
};

GUI_RESULT ColorFieldProc(GUI_MESSAGE& message) {
  const ColorField field(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: field.Create(); break;
    case GUI_MSG_DESTROY: field.Destroy(); break;
    case GUI_MSG_VALUE_CHANGED: field.Render(HSV::Of(message.P1)); return message.Answer();
    case GUI_MSG_PAINT: field.Paint(message); return message.Answer();
    case GUI_MSG_BUTTON1_DOWN: field.BeginDrag(); return message.Answer();
    case GUI_MSG_POINTER_MOVE: field.PointerMoved(message); break;
    case GUI_MSG_BUTTON1_UP: field.EndDrag(message); return message.Answer();
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kColorFieldClass = DefineClass<COLOR_FIELD_DATA, GUI_CLASS_DEFAULT>(ColorFieldProc);

void PickFieldColor(GUI_WINDOW* field, int32_t column, int32_t row, int32_t value) {
  // The class check must come first: ColorField reads the window's state as COLOR_FIELD_DATA,
  // which holds only for windows of this class.
  if (field != nullptr && WndIsClass(field, GUI_CLASS_COLOR_FIELD)) ColorField(*field).Pick(column, row, value);
}
