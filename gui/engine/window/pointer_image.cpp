// The software pointer: its shape, and where the flush draws it.
#include <utility>

#include "gui/engine/console/take_over.h"
#include "gui/engine/image/images.h"
#include "gui/engine/lifecycle/pointer_devices.h"
#include "gui/engine/window/internal.h"
#include "gui/engine/window/paint.h"
#include "gui/engine/window/pointer.h"
#include "lib/debug.h"
#include "record/theme_ids.h"

namespace {

constexpr uint32_t kShapeImages[GUI_POINTER_SHAPE_COUNT] = {THEME_IMAGE_POINTER_ARROW,
                                                            THEME_IMAGE_POINTER_HAND,
                                                            THEME_IMAGE_POINTER_BUSY,
                                                            THEME_IMAGE_POINTER_MOVE,
                                                            THEME_IMAGE_POINTER_ADD,
                                                            THEME_IMAGE_POINTER_TEXT,
                                                            THEME_IMAGE_POINTER_CROSSHAIR,
                                                            THEME_IMAGE_POINTER_RESIZE_HORIZONTAL,
                                                            THEME_IMAGE_POINTER_RESIZE_VERTICAL,
                                                            THEME_IMAGE_POINTER_HELP,
                                                            THEME_IMAGE_POINTER_FORBIDDEN,
                                                            THEME_IMAGE_COLOR_FIELD_KNOB};

struct PointerLook {
  bool Hidden;
  uint32_t Shape;
  uint32_t CustomImage;  // 0: the theme's own
  GUI_POINT Position;
  GUI_RECT Rect;  // empty while not drawn
};
constinit PointerLook gLook = {};

const GUI_BITMAP* ShapeBitmap() {
  const bool custom = gLook.Shape == GUI_POINTER_CUSTOM && gLook.CustomImage != 0;
  return GfxGetImage(custom ? gLook.CustomImage : kShapeImages[gLook.Shape]);
}

void TellWhereDrawn() {
  const GUI_RECT& rect = gLook.Rect;
  DebugPointerDrawn({rect.Left, rect.Top, rect.Right, rect.Bottom});
}

void RedrawIfDrawn() {
  if (gLook.Rect.HasArea()) WndMovePointerImage(gLook.Position.X, gLook.Position.Y);
}

}  // namespace

void ResetPointerImage() {
  gLook = {};
  TellWhereDrawn();
}
bool IsPointerShown() { return !gLook.Hidden; }

PointerImage CurrentPointerImage() { return {gLook.Rect.HasArea() ? ShapeBitmap() : nullptr, gLook.Rect}; }

void WndMovePointerImage(int32_t x, int32_t y) {
  gLook.Position = {x, y};
  WndFlushRect(std::exchange(gLook.Rect, {}));
  const GUI_BITMAP* image = ShapeBitmap();
  if (!gLook.Hidden && image != nullptr) {
    gLook.Rect = image->Bounds().Offset(x - image->Hotspot().X, y - image->Hotspot().Y);
    WndFlushRect(gLook.Rect);
  }
  TellWhereDrawn();
}

void WndShowPointer(bool show) {
  if (show == IsPointerShown()) return;
  gLook.Hidden = !show;
  if (CursorService() == nullptr) return;
  GUI_POINT position = gLook.Position;
  int32_t wheel = 0;
  ConsoleReadCursorPosition(&position.X, &position.Y, &wheel);
  WndMovePointerImage(position.X, position.Y);
}

uint32_t WndGetPointerShape() { return gLook.Shape; }

uint32_t WndSetPointerShape(uint32_t shape) {
  if (shape < GUI_POINTER_SHAPE_COUNT && shape != gLook.Shape) {
    gLook.Shape = shape;
    RedrawIfDrawn();
  }
  return gLook.Shape;
}

void WndSetCustomPointerImage(uint32_t imageId) {
  gLook.CustomImage = imageId;
  if (gLook.Shape == GUI_POINTER_CUSTOM) RedrawIfDrawn();
}
