// Images by id: those of the chosen theme, and the composites built from them.
#pragma once

#include "record/gui_graphics.h"
#include "uefi/base.h"

struct GUI_PLUGIN_PROTOCOL;

// Null for an unknown id, and while no theme is chosen. A created image has no pixels yet.
GUI_BITMAP* GfxLookupImage(uint32_t id, bool create);
GUI_BITMAP* GfxGetImage(uint32_t id);
GUI_BITMAP* GfxFindImage(uint32_t id);
GUI_BITMAP* GfxGetOrCreateImage(uint32_t id);
GUI_BITMAP* GfxImageFromIdOrPointer(ImageRef image);

// Called by the theme provider itself. An image that does not decode is left out without failing the set.
EFI_STATUS GfxLoadImageSet(GUI_PLUGIN_PROTOCOL* provider);
EFI_STATUS GfxUnloadImageSet(GUI_PLUGIN_PROTOCOL* provider);

// Sets the hotspots of pointer shapes and slider knobs, then builds the start-up composites.
void GfxSetPointerHotspots();
