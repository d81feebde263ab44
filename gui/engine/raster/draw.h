// Bitmaps, fills, lines and shapes for window procedures: in the window's client coordinates and through the paint
// context's clip. A null rectangle is the whole window.
#pragma once

#include "record/gui_graphics.h"
#include "uefi/base.h"

struct GUI_PAINT_CONTEXT;

EFI_STATUS WndDrawBitmapAt(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* bitmap, int32_t x, int32_t y, int32_t sourceX,
                           int32_t sourceY, int32_t width, int32_t height, GUI_BLIT_MODE mode);
EFI_STATUS WndDrawBitmap(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* bitmap, int32_t x, int32_t y,
                         GUI_BLIT_MODE mode);
// When the two sizes differ, the whole bitmap is stretched to width x height and drawn from the scaled source offset.
EFI_STATUS WndStretchBitmapPart(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* bitmap, int32_t x, int32_t y,
                                int32_t width, int32_t height, int32_t sourceX, int32_t sourceY, int32_t sourceWidth,
                                int32_t sourceHeight, GUI_BLIT_MODE mode);
EFI_STATUS WndStretchBitmap(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* bitmap, int32_t x, int32_t y, int32_t width,
                            int32_t height, GUI_BLIT_MODE mode);

void WndFillRect(GUI_PAINT_CONTEXT* context, const GUI_RECT* rect, GUI_COLOUR colour);
void WndFillGradient(GUI_PAINT_CONTEXT* context, const GUI_RECT* rect, GUI_COLOUR first, GUI_COLOUR second,
                     GUI_GRADIENT type);
void WndAdjustBrightness(GUI_PAINT_CONTEXT* context, const GUI_RECT* rect, GUI_BLIT_MODE mode);

void WndDrawLine(GUI_PAINT_CONTEXT* context, int32_t x1, int32_t y1, int32_t x2, int32_t y2, GUI_COLOUR colour);
void WndDrawFrame(GUI_PAINT_CONTEXT* context, const GUI_RECT* rect, GUI_COLOUR colour);
// GUI_STATUS_OUT_OF_RANGE when the shape lies outside the clip.
EFI_STATUS WndDrawEllipse(GUI_PAINT_CONTEXT* context, int32_t radiusX, int32_t radiusY, int32_t centreX,
                          int32_t centreY, int32_t thickness, GUI_COLOUR colour);
EFI_STATUS WndDrawRoundRect(GUI_PAINT_CONTEXT* context, const GUI_RECT* rect, int32_t thickness, int32_t radius,
                            GUI_COLOUR colour);
// Bars with pointed ends, 2 * (width / 2) - 1 pixels thick.
void WndDrawTaperedHLine(GUI_PAINT_CONTEXT* context, int32_t x1, int32_t x2, int32_t y, GUI_COLOUR colour,
                         int32_t width);
void WndDrawTaperedVLine(GUI_PAINT_CONTEXT* context, int32_t x, int32_t y1, int32_t y2, GUI_COLOUR colour,
                         int32_t width);

// Where a client point or rectangle of the painted window lies in the context's target.
GUI_POINT PaintPoint(const GUI_PAINT_CONTEXT& context, int32_t x, int32_t y);
GUI_RECT PaintRect(const GUI_PAINT_CONTEXT& context, const GUI_RECT* rect);

// For rectangles computed in place.
inline void WndFillRect(GUI_PAINT_CONTEXT* context, const GUI_RECT& rect, GUI_COLOUR colour) {
  WndFillRect(context, &rect, colour);
}
inline void WndDrawFrame(GUI_PAINT_CONTEXT* context, const GUI_RECT& rect, GUI_COLOUR colour) {
  WndDrawFrame(context, &rect, colour);
}
