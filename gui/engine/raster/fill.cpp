#include "gui/engine/raster/fill.h"

#include <algorithm>

#include "gui/engine/raster/canvas.h"

namespace {

constexpr int32_t kLerpSteps = 256;

// How far row y is from the first colour toward the second. An extent too low to divide by stays with the first.
int32_t GradientPosition(GUI_GRADIENT type, const GUI_RECT& extent, int64_t y) {
  const int64_t top = extent.Top;
  const int64_t bottom = extent.Bottom;
  if (type == GUI_GRADIENT_VERTICAL && bottom != top) {
    return static_cast<int32_t>((y - top) * kLerpSteps / (bottom - top));
  }
  const int64_t middle = (top + bottom) / 2;
  if (type == GUI_GRADIENT_MIRRORED && middle != top) {
    return static_cast<int32_t>(kLerpSteps - std::max(y - middle, middle - y) * kLerpSteps / (middle - top));
  }
  return 0;
}

GUI_COLOUR AverageColour(const GUI_BITMAP& bitmap, const GUI_RECT& area) {
  uint64_t alpha = 0;
  uint64_t red = 0;
  uint64_t green = 0;
  uint64_t blue = 0;
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    for (const GUI_COLOUR pixel : std::span(bitmap.Row(y) + area.Left, bitmap.Row(y) + area.Right)) {
      alpha += AlphaOf(pixel);
      red += RedOf(pixel);
      green += GreenOf(pixel);
      blue += BlueOf(pixel);
    }
  }
  const auto count = static_cast<uint64_t>(int64_t{area.Width()} * area.Height());
  const auto mean = [count](uint64_t sum) { return static_cast<uint32_t>(sum / count); };
  return MakeColour(mean(alpha), mean(red), mean(green), mean(blue));
}

}  // namespace

void GfxFillRect(GUI_BITMAP* bitmap, const GUI_RECT* rect, GUI_COLOUR colour) {
  const Canvas canvas(bitmap, rect);
  if (AlphaOf(colour) == 0) {
    canvas.Fill(colour);
  } else {
    canvas.Paint(colour);
  }
}

GUI_COLOUR GfxLerpColour(GUI_COLOUR from, GUI_COLOUR to, int32_t position) {
  const auto lerp = [position](int64_t a, int64_t b) {
    return static_cast<uint8_t>(a + (b - a) * position / kLerpSteps);
  };
  return MakeColour(lerp(AlphaOf(from), AlphaOf(to)), lerp(RedOf(from), RedOf(to)), lerp(GreenOf(from), GreenOf(to)),
                    lerp(BlueOf(from), BlueOf(to)));
}

void GfxFillGradient(GUI_BITMAP* bitmap, const GUI_RECT* extent, GUI_COLOUR first, GUI_COLOUR second,
                     const GUI_RECT* clip, GUI_GRADIENT type) {
  const Canvas canvas(bitmap, clip);
  if (canvas.IsEmpty() || type > GUI_GRADIENT_LAST_PLAIN) return;
  const GUI_RECT rows = extent != nullptr ? *extent : bitmap->Bounds();
  for (int32_t y = canvas.Area().Top; y < canvas.Area().Bottom; ++y) {
    PaintPixels(canvas.Row(y), GfxLerpColour(first, second, GradientPosition(type, rows, y)));
  }
}

void GfxAdjustBrightness(GUI_BITMAP* bitmap, const GUI_RECT* rect, GUI_BLIT_MODE mode) {
  const int32_t amount = GfxModeBrightness(mode);
  if (amount == 0) return;
  const Canvas canvas(bitmap, rect);
  for (int32_t y = canvas.Area().Top; y < canvas.Area().Bottom; ++y) ShiftPixels(canvas.Row(y), amount);
}

EFI_STATUS GfxBoxBlur(GUI_BITMAP* bitmap, const GUI_BITMAP* source, const GUI_RECT* rect, int32_t radius) {
  if (bitmap == nullptr || radius < 0) return EFI_INVALID_PARAMETER;
  if (source == nullptr) source = bitmap;
  if (!source->HasPixels()) return EFI_SUCCESS;
  const GUI_RECT area = Canvas(bitmap, rect).Area();
  const int32_t reach = std::min(radius, std::max({source->Width, source->Height, area.Right, area.Bottom}));
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    for (int32_t x = area.Left; x < area.Right; ++x) {
      const GUI_RECT box = GUI_RECT::At(x, y, 1, 1).Inflated(reach, reach).Intersection(source->Bounds());
      if (box.HasArea()) bitmap->Row(y)[x] = AverageColour(*source, box);
    }
  }
  return EFI_SUCCESS;
}
