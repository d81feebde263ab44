#include "gui/engine/raster/pixels.h"

#include <algorithm>
#include <bit>

namespace {

// Four pixels in one SSE2 register, which every x86-64 processor has and UEFI enables.
using Quad [[gnu::vector_size(16)]] = uint32_t;
using QuadHalves [[gnu::vector_size(16)]] = uint16_t;
using QuadBytes [[gnu::vector_size(16)]] = uint8_t;
constexpr size_t kQuadPixels = 4;

Quad LoadQuad(const GUI_COLOUR* pixels) {
  Quad quad;
  __builtin_memcpy(&quad, pixels, sizeof(quad));
  return quad;
}

void StoreQuad(GUI_COLOUR* pixels, Quad quad) { __builtin_memcpy(pixels, &quad, sizeof(quad)); }

// GfxBlendPixel on four pixels, without a branch. Blue and red are worked in one register and green in another, each
// channel in 16 bits. The two exact cases fall out of raising a weight of 255 to 256 (a true comparison is -1).
[[gnu::always_inline]] inline Quad BlendQuad(Quad destination, Quad source) {
  const Quad alphaWords = source >> 24;
  const auto alpha = std::bit_cast<QuadHalves>(alphaWords | alphaWords << 16);
  const QuadHalves overWeight = alpha - std::bit_cast<QuadHalves>(alpha == 255);
  const QuadHalves underWeight = (alpha ^ 255) - std::bit_cast<QuadHalves>(alpha == 0);

  const auto under = std::bit_cast<QuadHalves>(destination);
  const auto over = std::bit_cast<QuadHalves>(source);
  const QuadHalves blueRed = ((under & 0xFF) * underWeight + (over & 0xFF) * overWeight) >> 8;
  const QuadHalves green = (under >> 8) * underWeight + (over >> 8) * overWeight;
  const QuadBytes larger =
      __builtin_elementwise_max(std::bit_cast<QuadBytes>(destination), std::bit_cast<QuadBytes>(source));
  return std::bit_cast<Quad>(blueRed) | (std::bit_cast<Quad>(green) & 0x0000FF00) |
         (std::bit_cast<Quad>(larger) & 0xFF000000);
}

void BlendPixels(GUI_COLOUR* pixels, const GUI_COLOUR* source, size_t count) {
  size_t i = 0;
  for (; i + kQuadPixels <= count; i += kQuadPixels) {
    StoreQuad(pixels + i, BlendQuad(LoadQuad(pixels + i), LoadQuad(source + i)));
  }
  for (; i < count; ++i) pixels[i] = GfxBlendPixel(pixels[i], source[i]);
}

GUI_COLOUR ShiftBrightness(GUI_COLOUR colour, int32_t amount) {
  const auto shift = [amount](int32_t channel) { return static_cast<uint32_t>(std::clamp(channel + amount, 0, 255)); };
  return MakeColour(AlphaOf(colour), shift(RedOf(colour)), shift(GreenOf(colour)), shift(BlueOf(colour)));
}

}  // namespace

int32_t GfxModeBrightness(GUI_BLIT_MODE mode) {
  switch (mode) {
    case GUI_BLIT_LIGHTEN_32: return 32;
    case GUI_BLIT_LIGHTEN_64: return 64;
    case GUI_BLIT_LIGHTEN_96: return 96;
    case GUI_BLIT_DARKEN_32: return -32;
    case GUI_BLIT_DARKEN_96: return -96;
    case GUI_BLIT_DARKEN_176: return -176;
    default: return 0;
  }
}

void FillPixels(std::span<GUI_COLOUR> pixels, GUI_COLOUR colour) {
  const Quad quad = {colour, colour, colour, colour};
  GUI_COLOUR* const first = pixels.data();
  size_t i = 0;
  for (; i + kQuadPixels <= pixels.size(); i += kQuadPixels) StoreQuad(first + i, quad);
  for (; i < pixels.size(); ++i) first[i] = colour;
}

void PaintPixels(std::span<GUI_COLOUR> pixels, GUI_COLOUR colour) {
  if (AlphaOf(colour) == 0) return;
  if (AlphaOf(colour) == 255) {
    FillPixels(pixels, colour);
    return;
  }
  const Quad quad = {colour, colour, colour, colour};
  GUI_COLOUR* const first = pixels.data();
  size_t i = 0;
  for (; i + kQuadPixels <= pixels.size(); i += kQuadPixels) StoreQuad(first + i, BlendQuad(LoadQuad(first + i), quad));
  for (; i < pixels.size(); ++i) first[i] = GfxBlendPixel(first[i], colour);
}

void ShiftPixels(std::span<GUI_COLOUR> pixels, int32_t amount) {
  const auto level = static_cast<uint32_t>(std::max(amount, -amount));
  const GUI_COLOUR grey = MakeColour(0, level, level, level);
  const auto step = std::bit_cast<QuadBytes>(Quad{grey, grey, grey, grey});
  GUI_COLOUR* const first = pixels.data();
  size_t i = 0;
  for (; i + kQuadPixels <= pixels.size(); i += kQuadPixels) {
    const auto bytes = std::bit_cast<QuadBytes>(LoadQuad(first + i));
    // Limiting the step to the room that is left is saturating arithmetic.
    const QuadBytes shifted =
        amount > 0 ? bytes + __builtin_elementwise_min(step, ~bytes) : bytes - __builtin_elementwise_min(step, bytes);
    StoreQuad(first + i, std::bit_cast<Quad>(shifted));
  }
  for (; i < pixels.size(); ++i) first[i] = ShiftBrightness(first[i], amount);
}

void PutPixels(std::span<GUI_COLOUR> pixels, const GUI_COLOUR* source, GUI_BLIT_MODE mode) {
  if (mode == GUI_BLIT_COPY) {
    __builtin_memmove(pixels.data(), source, pixels.size_bytes());
  } else if (mode == GUI_BLIT_ALPHA_ONLY) {
    for (GUI_COLOUR& pixel : pixels) pixel = WithAlpha(pixel, AlphaOf(*source++));
  } else if (const int32_t brightness = GfxModeBrightness(mode); brightness != 0) {
    for (GUI_COLOUR& pixel : pixels) {
      const GUI_COLOUR over = *source++;
      pixel = AlphaOf(over) == 0 ? ShiftBrightness(pixel, brightness) : GfxBlendPixel(pixel, over);
    }
  } else {
    BlendPixels(pixels.data(), source, pixels.size());
  }
}
