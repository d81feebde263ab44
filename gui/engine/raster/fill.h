// Area fills and filters on a bitmap. A null rectangle or clip is the whole bitmap.
#pragma once

#include "record/gui_graphics.h"
#include "uefi/base.h"

// Blends a translucent colour, but writes one of alpha 0 as it is, which clears the area.
void GfxFillRect(GUI_BITMAP* bitmap, const GUI_RECT* rect, GUI_COLOUR colour);

// Paints the clip; `extent` only says over which rows the colours run.
void GfxFillGradient(GUI_BITMAP* bitmap, const GUI_RECT* extent, GUI_COLOUR first, GUI_COLOUR second,
                     const GUI_RECT* clip, GUI_GRADIENT type);

// The colour `position` / 256 of the way from one to the other, alpha included.
GUI_COLOUR GfxLerpColour(GUI_COLOUR from, GUI_COLOUR to, int32_t position);

// Shifts the brightness by the amount of a lighten or darken mode.
void GfxAdjustBrightness(GUI_BITMAP* bitmap, const GUI_RECT* rect, GUI_BLIT_MODE mode);

// A null source blurs in place.
EFI_STATUS GfxBoxBlur(GUI_BITMAP* bitmap, const GUI_BITMAP* source, const GUI_RECT* rect, int32_t radius);
