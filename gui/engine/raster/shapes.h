// Lines and shapes on a bitmap. End points are inclusive, a null clip is the whole bitmap, a translucent colour is
// blended and one of alpha 0 draws nothing.
#pragma once

#include "record/gui_graphics.h"
#include "uefi/base.h"

void GfxDrawHLine(GUI_BITMAP* bitmap, int32_t x1, int32_t y, int32_t x2, GUI_COLOUR colour, const GUI_RECT* clip);
void GfxDrawVLine(GUI_BITMAP* bitmap, int32_t x, int32_t y1, int32_t y2, GUI_COLOUR colour, const GUI_RECT* clip);
// Anti-aliased unless it is horizontal or vertical.
void GfxDrawLine(GUI_BITMAP* bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, GUI_COLOUR colour,
                 const GUI_RECT* clip);

// One pixel wide, on the rectangle's inner edge.
void GfxDrawFrame(GUI_BITMAP* bitmap, const GUI_RECT* rect, GUI_COLOUR colour);
void GfxDrawClippedFrame(GUI_BITMAP* bitmap, const GUI_RECT& rect, GUI_COLOUR colour, const GUI_RECT* clip);

// Thickness 0 fills the shape; an ellipse of thickness 1 is written without blending.
// A thickness that reaches a radius draws nothing and answers GUI_STATUS_DONE.
EFI_STATUS GfxDrawEllipse(GUI_BITMAP* bitmap, int32_t radiusX, int32_t radiusY, int32_t centreX, int32_t centreY,
                          int32_t thickness, GUI_COLOUR colour, const GUI_RECT* clip);
EFI_STATUS GfxDrawRoundedRect(GUI_BITMAP* bitmap, const GUI_RECT* rect, int32_t thickness, int32_t radius,
                              GUI_COLOUR colour, const GUI_RECT* clip);
