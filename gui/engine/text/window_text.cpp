// Text through a paint context.

#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/window/paint.h"
#include "record/gui_status.h"
#include "record/gui_window.h"

// Overwrites the style held in the context, so later drawing and measuring through the same
// context use it too.
EFI_STATUS GfxSetTextStyle(GUI_PAINT_CONTEXT* context, uintptr_t font, int32_t size, GUI_COLOUR colour) {
  return context != nullptr ? GfxSelectFont(font, size, colour, &context->TextStyle) : EFI_INVALID_PARAMETER;
}

// Selecting a font rebuilds the whole style, so the current colour is handed back in to survive
// the change.
EFI_STATUS GfxSetTextSize(GUI_PAINT_CONTEXT* context, int32_t size) {
  return context != nullptr ? GfxSetTextStyle(context, 0, size, context->TextStyle.Colour) : EFI_INVALID_PARAMETER;
}

EFI_STATUS GfxSetTextColour(GUI_PAINT_CONTEXT* context, GUI_COLOUR colour) {
  if (context == nullptr) return EFI_INVALID_PARAMETER;
  // The stored size is already in real pixels, and a positive size is not scaled again, so
  // changing the colour repeatedly does not change the size.
  return GfxSetTextStyle(context, 0, static_cast<int32_t>(context->TextStyle.Size), colour);
}

EFI_STATUS WndDrawText(GUI_PAINT_CONTEXT* context, int32_t x, int32_t y, const char16_t* text) {
  if (context == nullptr) return EFI_INVALID_PARAMETER;
  const GUI_POINT at = PaintPoint(*context, x, y);
  // The visible area goes along separately from the clip: the clip limits what is painted now,
  // while this area only serves the report of where the text can be seen.
  const GUI_RECT visible = WndVisibleArea(context->Window);
  return GfxDrawTextWithin(context->Target, at.X, at.Y, text, &context->TextStyle, &context->Clip, &visible);
}

EFI_STATUS WndDrawTextById(GUI_PAINT_CONTEXT* context, int32_t x, int32_t y, TextRef text) {
  if (context == nullptr) return EFI_INVALID_PARAMETER;
  const GUI_POINT at = PaintPoint(*context, x, y);
  const GUI_RECT visible = WndVisibleArea(context->Window);
  return GfxDrawTextByIdWithin(context->Target, at.X, at.Y, text, &context->TextStyle, &context->Clip, &visible);
}

EFI_STATUS WndDrawTextClipped(GUI_PAINT_CONTEXT* context, int32_t x, int32_t y, TextRef text, const GUI_RECT* rect) {
  if (context == nullptr) return EFI_INVALID_PARAMETER;
  const GUI_RECT clip = PaintRect(*context, rect).Intersection(context->Clip);
  // Checked before the text is fetched, so a rectangle outside the clip gives this status even
  // when there is no text.
  if (!clip.HasArea()) return GUI_STATUS_OUT_OF_RANGE;
  const GUI_POINT at = PaintPoint(*context, x, y);
  // The rectangle narrows the visible part as well, since it cuts the text on every repaint. The
  // context's own clip is not applied here, as it belongs to this repaint only.
  const GUI_RECT visible = WndVisibleArea(context->Window).Intersection(PaintRect(*context, rect));
  return GfxDrawTextByIdWithin(context->Target, at.X, at.Y, text, &context->TextStyle, &clip, &visible);
}

EFI_STATUS WndMeasureText(GUI_PAINT_CONTEXT* context, const char16_t* text, GUI_SIZE* size) {
  return context != nullptr ? GfxMeasureText(text, &context->TextStyle, size) : EFI_INVALID_PARAMETER;
}

EFI_STATUS WndMeasureTextById(GUI_PAINT_CONTEXT* context, TextRef text, GUI_SIZE* size) {
  return context != nullptr ? GfxMeasureTextById(text, &context->TextStyle, size) : EFI_INVALID_PARAMETER;
}
