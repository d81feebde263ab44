#include "gui/engine/text/glyph_scaling.h"

#include <algorithm>

#include "record/image_resource.h"

namespace {

template <typename Sample>
uint8_t AverageAround(int32_t x, int32_t y, Sample sample) {
  uint32_t sum = 0;
  uint32_t count = 0;
  for (int32_t row = std::max(y - 1, 0); row < std::min(y + 2, FONT_MASTER_CELL); ++row) {
    for (int32_t column = std::max(x - 1, 0); column < std::min(x + 2, FONT_MASTER_CELL); ++column, ++count) {
      sum += sample(column, row);
    }
  }
  return static_cast<uint8_t>(sum / count);
}

}  // namespace

void GfxBuildGlyphMaster(GlyphImage source, uint8_t* master) {
  const int32_t n = FONT_MASTER_CELL / source.Cell;
  for (int32_t y = 0; y < FONT_MASTER_CELL; ++y)
    for (int32_t x = 0; x < FONT_MASTER_CELL; ++x)
      *master++ =
          AverageAround(x, y, [&](int32_t c, int32_t r) { return source.Coverage[r / n * source.Cell + c / n]; });
}
void SampleGlyphMaster(const uint8_t* master, int32_t size, int32_t width, uint8_t* glyph) {
  for (int32_t y = 0; y < size; ++y)
    for (int32_t x = 0; x < width; ++x)
      glyph[y * size + x] = std::min(
          255, AverageAround(x * 96 / width, y * 96 / size, [&](int32_t c, int32_t r) { return master[r * 96 + c]; }) *
                   128 / 112);
}
