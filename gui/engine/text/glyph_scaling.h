// Making a glyph of any size from the one in a font package.
#pragma once

#include <cstdint>

struct GlyphImage {
  const uint8_t* Coverage;  // Cell x Cell bytes
  int32_t Cell;
};

void GfxBuildGlyphMaster(GlyphImage source, uint8_t* master);
void SampleGlyphMaster(const uint8_t* master, int32_t size, int32_t width, uint8_t* glyph);
