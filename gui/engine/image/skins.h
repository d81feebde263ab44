// Painting images and style entries into a window. Rectangles are in client coordinates, null for the whole client
// area. A missing image or entry draws nothing.
#pragma once

#include "record/gui_graphics.h"
#include "uefi/base.h"

struct GUI_PAINT_CONTEXT;
struct GUI_STYLE_ENTRY;

// By the image's own draw mode, or `defaultMode` when it has none.
void GfxDrawImage(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, const GUI_RECT* rect,
                  GUI_IMAGE_MODE defaultMode);
EFI_STATUS GfxDrawStretched(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, const GUI_RECT* rect,
                            const GUI_RECT* source, GUI_BLIT_MODE mode);
void GfxDrawNineSlice(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, const GUI_RECT* rect, GUI_BLIT_MODE mode);
EFI_STATUS GfxDrawThreeSliceInRect(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, const GUI_RECT* rect,
                                   GUI_BLIT_MODE mode);
EFI_STATUS GfxDrawThreeSliceInContext(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, int32_t endSize,
                                      const GUI_RECT* rect, GUI_BLIT_MODE mode);
void GfxDrawTiled(GUI_PAINT_CONTEXT* context, const GUI_BITMAP* image, const GUI_RECT* rect);

// The entry's image, or else its colour; then its variant as a second fill on top.
void GfxDrawSkin(GUI_PAINT_CONTEXT* context, const GUI_STYLE_ENTRY* entry, const GUI_RECT* rect);
void GfxDrawSkinStretched(GUI_PAINT_CONTEXT* context, const GUI_STYLE_ENTRY* entry, const GUI_RECT* rect);
// In the entry's colour, growing inward, as thick as the variant's low byte says and at least one pixel.
void GfxDrawSkinBorder(GUI_PAINT_CONTEXT* context, const GUI_STYLE_ENTRY* entry, const GUI_RECT* rect);
void GfxDrawSkinEdge(GUI_PAINT_CONTEXT* context, const GUI_STYLE_ENTRY* entry, const GUI_RECT* rect, GUI_EDGE side);
