// Making a glyph of any size: the picture in a font package is enlarged and smoothed into a master, and each size is
// sampled from that.
#pragma once

#include <cstdint>

#include "record/image_resource.h"

struct GlyphImage {
  const uint8_t* Coverage;  // Cell x Cell bytes
  int32_t Cell;
};

struct GlyphMaster {
  uint8_t Coverage[FONT_MASTER_CELL][FONT_MASTER_CELL];
};

void GfxBuildGlyphMaster(GlyphImage source, GlyphMaster& master);

// Fills the first `width` columns of a size x size glyph from the first `masterWidth` columns of the master.
void GfxRenderGlyph(const GlyphMaster& master, int32_t masterWidth, uint8_t* glyph, int32_t size, int32_t width);
