// Fitting a skin to a rectangle of any size by cutting it into slices. These work on bitmaps; skins.h has the forms
// for paint contexts.
#pragma once

#include "record/gui_graphics.h"
#include "uefi/base.h"

// Cell 0 to 8, row by row. Without slice words the image is cut in thirds.
GUI_RECT GfxNineSliceCell(const GUI_BITMAP* image, int32_t cell);
// Corners at their own size; edges and centre tiled.
void GfxDrawNineSliceRect(GUI_BITMAP* target, const GUI_BITMAP* image, const GUI_RECT* rect, const GUI_RECT* clip,
                          GUI_BLIT_MODE mode);

// The outer thirds at the ends, the middle third repeated between them.
EFI_STATUS GfxDrawThreeSliceTiled(GUI_BITMAP* target, const GUI_BITMAP* image, const GUI_RECT* rect,
                                  const GUI_RECT* clip, GUI_BLIT_MODE mode);
EFI_STATUS GfxDrawThreeSliceTiledV(GUI_BITMAP* target, const GUI_BITMAP* image, const GUI_RECT* rect,
                                   const GUI_RECT* clip);

// Ends of `endSize` pixels, the middle stretched between them.
EFI_STATUS GfxDrawThreeSliceH(GUI_BITMAP* target, const GUI_BITMAP* image, int32_t endSize, const GUI_RECT* rect,
                              const GUI_RECT* clip, GUI_BLIT_MODE mode);
EFI_STATUS GfxDrawThreeSliceV(GUI_BITMAP* target, const GUI_BITMAP* image, int32_t endSize, const GUI_RECT* rect,
                              const GUI_RECT* clip, GUI_BLIT_MODE mode);
// Along the image's own orientation; an end size of 0 is the image's own.
EFI_STATUS GfxDrawThreeSlice(GUI_BITMAP* target, const GUI_BITMAP* image, int32_t endSize, const GUI_RECT* rect,
                             const GUI_RECT* clip, GUI_BLIT_MODE mode);
