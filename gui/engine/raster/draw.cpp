#include "gui/engine/raster/draw.h"

#include <algorithm>

#include "gui/engine/raster/blit.h"
#include "gui/engine/raster/fill.h"
#include "gui/engine/raster/shapes.h"
#include "gui/engine/window/geometry.h"
#include "record/gui_status.h"

namespace {

// The part of a client rectangle that the context may paint, in screen coordinates.
GUI_RECT VisiblePart(const GUI_PAINT_CONTEXT& context, const GUI_RECT* rect) {
  return PaintRect(context, rect).Intersection(context.Clip);
}

}  // namespace

GUI_POINT PaintPoint(const GUI_PAINT_CONTEXT& context, int32_t x, int32_t y) {
  return WndClientToScreenPoint(context.Window, {x, y});
}

GUI_RECT PaintRect(const GUI_PAINT_CONTEXT& context, const GUI_RECT* rect) {
  return rect != nullptr ? WndClientToScreenRect(context.Window, *rect) : WndScreenRect(context.Window);
}

EFI_STATUS WndDrawBitmapAt(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* bitmap, int32_t x, int32_t y, int32_t sourceX,
                           int32_t sourceY, int32_t width, int32_t height, GUI_BLIT_MODE mode) {
  if (context == nullptr) return EFI_INVALID_PARAMETER;
  const GUI_POINT at = PaintPoint(*context, x, y);
  return GfxBlit(context->Target, bitmap, at.X, at.Y, sourceX, sourceY, width, height, mode, &context->Clip);
}

EFI_STATUS WndDrawBitmap(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* bitmap, int32_t x, int32_t y,
                         GUI_BLIT_MODE mode) {
  return WndDrawBitmapAt(context, bitmap, x, y, 0, 0, 0, 0, mode);
}

EFI_STATUS WndStretchBitmapPart(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* bitmap, int32_t x, int32_t y,
                                int32_t width, int32_t height, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                                int32_t sourceHeight, GUI_BLIT_MODE mode) {
  if (context == nullptr || bitmap == nullptr) return EFI_INVALID_PARAMETER;
  if (!bitmap->HasPixels()) return EFI_VOLUME_CORRUPTED;
  const GUI_SIZE size = {width != 0 ? width : context->Target->Width, height != 0 ? height : context->Target->Height};
  const GUI_SIZE source = {sourceWidth != 0 ? sourceWidth : bitmap->Width,
                           sourceHeight != 0 ? sourceHeight : bitmap->Height};
  if (size == source) {
    WndDrawBitmapAt(context, bitmap, x, y, sourceX, sourceY, size.Width, size.Height, mode);
    return EFI_SUCCESS;
  }

  const GUI_POINT at = PaintPoint(*context, x, y);
  const GUI_RECT clip = GUI_RECT::At(at.X, at.Y, size.Width, size.Height).Intersection(context->Clip);
  const GUI_RECT stretched = GUI_RECT::At(static_cast<int32_t>(at.X - int64_t{sourceX} * size.Width / source.Width),
                                          static_cast<int32_t>(at.Y - int64_t{sourceY} * size.Height / source.Height),
                                          size.Width, size.Height);
  GfxResample(context->Target, bitmap, stretched, bitmap->Bounds(), &clip, mode);
  return EFI_SUCCESS;
}

EFI_STATUS WndStretchBitmap(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* bitmap, int32_t x, int32_t y, int32_t width,
                            int32_t height, GUI_BLIT_MODE mode) {
  return WndStretchBitmapPart(context, bitmap, x, y, width, height, 0, 0, 0, 0, mode);
}

void WndFillRect(GUI_PAINT_CONTEXT* context, const GUI_RECT* rect, GUI_COLOUR colour) {
  if (context == nullptr) return;
  const GUI_RECT area = VisiblePart(*context, rect);
  GfxFillRect(context->Target, &area, colour);
}

void WndFillGradient(GUI_PAINT_CONTEXT* context, const GUI_RECT* rect, GUI_COLOUR first, GUI_COLOUR second,
                     GUI_GRADIENT type) {
  if (context == nullptr) return;
  const GUI_RECT extent = PaintRect(*context, rect);
  const GUI_RECT area = extent.Intersection(context->Clip);
  GfxFillGradient(context->Target, &extent, first, second, &area, type);
}

void WndAdjustBrightness(GUI_PAINT_CONTEXT* context, const GUI_RECT* rect, GUI_BLIT_MODE mode) {
  if (context == nullptr) return;
  const GUI_RECT area = VisiblePart(*context, rect);
  GfxAdjustBrightness(context->Target, &area, mode);
}

void WndDrawLine(GUI_PAINT_CONTEXT* context, int32_t x1, int32_t y1, int32_t x2, int32_t y2, GUI_COLOUR colour) {
  if (context == nullptr) return;
  const GUI_POINT start = PaintPoint(*context, x1, y1);
  const GUI_POINT end = PaintPoint(*context, x2, y2);
  GfxDrawLine(context->Target, start.X, start.Y, end.X, end.Y, colour, &context->Clip);
}

void WndDrawFrame(GUI_PAINT_CONTEXT* context, const GUI_RECT* rect, GUI_COLOUR colour) {
  if (context != nullptr) GfxDrawClippedFrame(context->Target, PaintRect(*context, rect), colour, &context->Clip);
}

EFI_STATUS WndDrawEllipse(GUI_PAINT_CONTEXT* context, int32_t radiusX, int32_t radiusY, int32_t centreX,
                          int32_t centreY, int32_t thickness, GUI_COLOUR colour) {
  if (context == nullptr) return EFI_INVALID_PARAMETER;
  const GUI_POINT centre = PaintPoint(*context, centreX, centreY);
  const GUI_RECT area = GUI_RECT::At(centre.X, centre.Y, 1, 1).Inflated(radiusX, radiusY).Intersection(context->Clip);
  if (!area.HasArea()) return GUI_STATUS_OUT_OF_RANGE;
  return GfxDrawEllipse(context->Target, radiusX, radiusY, centre.X, centre.Y, thickness, colour, &area);
}

EFI_STATUS WndDrawRoundRect(GUI_PAINT_CONTEXT* context, const GUI_RECT* rect, int32_t thickness, int32_t radius,
                            GUI_COLOUR colour) {
  if (context == nullptr) return EFI_INVALID_PARAMETER;
  const GUI_RECT bounds = PaintRect(*context, rect);
  if (!bounds.Overlaps(context->Clip)) return GUI_STATUS_OUT_OF_RANGE;
  return GfxDrawRoundedRect(context->Target, &bounds, thickness, radius, colour, &context->Clip);
}

// In both tapered bars the centre line is drawn twice, which gives a translucent bar a stronger core.
void WndDrawTaperedHLine(GUI_PAINT_CONTEXT* context, int32_t x1, int32_t x2, int32_t y, GUI_COLOUR colour,
                         int32_t width) {
  const auto [left, right] = std::minmax(x1, x2);
  for (int32_t i = 0; i < width / 2; ++i) {
    for (const int32_t row : {y + i, y - i}) WndDrawLine(context, left + i, row, right - i, row, colour);
  }
}

void WndDrawTaperedVLine(GUI_PAINT_CONTEXT* context, int32_t x, int32_t y1, int32_t y2, GUI_COLOUR colour,
                         int32_t width) {
  const auto [top, bottom] = std::minmax(y1, y2);
  for (int32_t i = 0; i < width / 2; ++i) {
    for (const int32_t column : {x + i, x - i}) WndDrawLine(context, column, top + i, column, bottom - i, colour);
  }
}
