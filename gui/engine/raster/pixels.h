// The blend rule, and the loops over a run of pixels from which every drawing operation is made.
#pragma once

#include <span>

#include "record/gui_graphics.h"

// Red, green and blue of `over` mixed into `under` by weight / 256, with alpha 0. Shifting instead of dividing by 255
// comes out up to a level dark.
constexpr GUI_COLOUR MixChannels(GUI_COLOUR under, GUI_COLOUR over, uint32_t weight) {
  const uint32_t rest = 255 - weight;
  const uint32_t redBlue = ((under & 0xFF00FF) * rest + (over & 0xFF00FF) * weight) >> 8 & 0xFF00FF;
  const uint32_t green = ((under & 0x00FF00) * rest + (over & 0x00FF00) * weight) >> 8 & 0x00FF00;
  return redBlue | green;
}

// An opaque source replaces the destination and a transparent one leaves it alone. Anything between is mixed in, and
// the result has the larger of the two alphas.
constexpr GUI_COLOUR GfxBlendPixel(GUI_COLOUR destination, GUI_COLOUR source) {
  const uint8_t alpha = AlphaOf(source);
  if (alpha == 255) return source;
  if (alpha == 0) return destination;
  return WithAlpha(MixChannels(destination, source, alpha),
                   alpha > AlphaOf(destination) ? alpha : AlphaOf(destination));
}

// What a mode adds to each colour channel; 0 for the modes that neither lighten nor darken.
int32_t GfxModeBrightness(GUI_BLIT_MODE mode);

// Writes the colour as it is.
void FillPixels(std::span<GUI_COLOUR> pixels, GUI_COLOUR colour);
// Blends the colour in.
void PaintPixels(std::span<GUI_COLOUR> pixels, GUI_COLOUR colour);
// Adds `amount`, from -255 to 255, to each colour channel without wrapping.
void ShiftPixels(std::span<GUI_COLOUR> pixels, int32_t amount);
// Puts as many source pixels as there are in `pixels`. Only GUI_BLIT_COPY allows the two to overlap.
void PutPixels(std::span<GUI_COLOUR> pixels, const GUI_COLOUR* source, GUI_BLIT_MODE mode);
