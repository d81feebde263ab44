// Rectangle transfers between bitmaps. A null clip is the whole destination, and nothing is ever read or written
// outside either bitmap.
#pragma once

#include "record/gui_graphics.h"
#include "uefi/base.h"

// A size of 0 is the source's. EFI_ABORTED when the clip begins beyond the rectangle, EFI_INVALID_PARAMETER when
// nothing else is left of it.
EFI_STATUS GfxBlit(GUI_BITMAP* destination, const GUI_BITMAP* source, int32_t x, int32_t y, int32_t sourceX,
                   int32_t sourceY, int32_t width, int32_t height, GUI_BLIT_MODE mode, const GUI_RECT* clip);

// Nearest neighbour. Sizes of 0 are those of the respective bitmap.
EFI_STATUS GfxStretchBlit(GUI_BITMAP* destination, const GUI_BITMAP* source, int32_t x, int32_t y, int32_t width,
                          int32_t height, int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                          GUI_BLIT_MODE mode, const GUI_RECT* clip);

// The same between two rectangles; an empty one on either side draws nothing.
EFI_STATUS GfxStretchRect(GUI_BITMAP* destination, const GUI_BITMAP* source, const GUI_RECT& to, const GUI_RECT& from,
                          const GUI_RECT* clip, GUI_BLIT_MODE mode);

// How a source rectangle covers a destination of another size, along one axis. Tiles start at the left or top.
enum class Fit : uint8_t { Stretch, Tile };

EFI_STATUS GfxFitRect(GUI_BITMAP* destination, const GUI_BITMAP* source, const GUI_RECT& to, const GUI_RECT& from,
                      Fit across, Fit down, const GUI_RECT* clip, GUI_BLIT_MODE mode);

// GfxStretchRect for every mode of GfxBlit, GUI_BLIT_ALPHA_ONLY included.
void GfxResample(GUI_BITMAP* destination, const GUI_BITMAP* source, const GUI_RECT& to, const GUI_RECT& from,
                 const GUI_RECT* clip, GUI_BLIT_MODE mode);
