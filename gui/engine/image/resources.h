// The image resource file in the firmware volume, which carries the fonts.
#pragma once

// Loads the file and sets up the fonts for the current resolution. Without a file no text can be drawn.
void GfxLoadImageResources();
void GfxUnloadImageResources();
