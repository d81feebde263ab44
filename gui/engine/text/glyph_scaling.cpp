#include "gui/engine/text/glyph_scaling.h"

#include <algorithm>

namespace {

// Master pixels that are averaged along one axis; End is exclusive.
struct Window {
  int32_t Start;
  int32_t End;
};

constexpr int32_t kSmoothingWidth = 3;

// Smoothing takes the edge off thin strokes. This gives it back, saturating from 7/8 coverage on.
constexpr uint32_t LiftContrast(uint32_t coverage) { return std::min(coverage * 128 / 112, 255U); }

Window WindowAt(int32_t start, int32_t width) {
  return {std::max(start, 0), std::min(start + width, FONT_MASTER_CELL)};
}

// For pixel `index` of `count` over `extent` master pixels. Small sizes need a wider window, or thin strokes would fall
// between two samples; the master's own smoothing already reaches one pixel further on each side.
Window SampleWindow(int32_t index, int32_t count, int32_t extent) {
  const int32_t width = std::max(kSmoothingWidth, extent / count - (kSmoothingWidth - 1));
  return WindowAt(((2 * index + 1) * extent / count - width + 1) / 2, width);
}

template <typename Sample>
uint32_t Average(Window columns, Window rows, Sample sample) {
  uint32_t sum = 0;
  for (int32_t y = rows.Start; y < rows.End; ++y) {
    for (int32_t x = columns.Start; x < columns.End; ++x) sum += sample(x, y);
  }
  return sum / static_cast<uint32_t>((columns.End - columns.Start) * (rows.End - rows.Start));
}

}  // namespace

void GfxBuildGlyphMaster(GlyphImage source, GlyphMaster& master) {
  const int32_t factor = FONT_MASTER_CELL / source.Cell;
  const auto enlarged = [&](int32_t x, int32_t y) { return source.Coverage[y / factor * source.Cell + x / factor]; };
  for (int32_t y = 0; y < FONT_MASTER_CELL; ++y) {
    for (int32_t x = 0; x < FONT_MASTER_CELL; ++x) {
      master.Coverage[y][x] =
          static_cast<uint8_t>(Average(WindowAt(x - 1, kSmoothingWidth), WindowAt(y - 1, kSmoothingWidth), enlarged));
    }
  }
}

void GfxRenderGlyph(const GlyphMaster& master, int32_t masterWidth, uint8_t* glyph, int32_t size, int32_t width) {
  const auto sample = [&](int32_t x, int32_t y) { return master.Coverage[y][x]; };
  for (int32_t y = 0; y < size; ++y) {
    const Window rows = SampleWindow(y, size, FONT_MASTER_CELL);
    for (int32_t x = 0; x < width; ++x) {
      glyph[y * size + x] =
          static_cast<uint8_t>(LiftContrast(Average(SampleWindow(x, width, masterWidth), rows, sample)));
    }
  }
}
