// Building skins out of smaller theme images, and recolouring them. Everything is named by image id. A target is
// created when it is missing and keeps its address when it is rebuilt; a missing piece is EFI_NOT_FOUND.
#pragma once

#include "record/gui_graphics.h"
#include "uefi/base.h"

// Left to right with transparent gaps, centred vertically.
EFI_STATUS GfxComposeRowPadded(uint32_t target, uint32_t left, uint32_t middle, uint32_t right);
// The pieces are stretched to a common width or height; 0 is that of the first.
EFI_STATUS GfxComposeColumn(uint32_t target, uint32_t top, uint32_t middle, uint32_t bottom, int32_t width);
EFI_STATUS GfxComposeRow(uint32_t target, uint32_t left, uint32_t middle, uint32_t right, int32_t height);
// From nine consecutive ids, row by row. The alternate bottom row begins at first + 16.
EFI_STATUS GfxComposeNineSlice(uint32_t target, uint32_t first, bool alternateBottom);

// Replaces whole pixel words.
void GfxImageReplaceColour(uint32_t id, GUI_COLOUR key, GUI_COLOUR value);
// These three keep alpha. Shifted channels wrap around.
void GfxImageRecolour(uint32_t id, GUI_COLOUR key, GUI_COLOUR colour);
void GfxImageShiftChannels(uint32_t id, int32_t delta);
void GfxImageTint(uint32_t id, GUI_COLOUR colour);
void GfxImageScaleAlpha(uint32_t id, uint64_t numerator, uint64_t denominator);

// The fixed recipes: the first runs at start and after a resolution change, the second when the theme asks for it.
void GfxComposeStartupImages();
void GfxComposeStartupSkins();
