// The life of a bitmap, and whole-bitmap operations.
#pragma once

#include <span>

#include "record/gui_graphics.h"
#include "uefi/base.h"

// New pixels are transparent black.
GUI_BITMAP* GfxBitmapCreate(int32_t width, int32_t height);
// Does not release pixels that the bitmap already holds, so it also suits an uninitialised object.
EFI_STATUS GfxBitmapInit(GUI_BITMAP* bitmap, int32_t width, int32_t height);
EFI_STATUS GfxBitmapFreePixels(GUI_BITMAP* bitmap);
// Releases nothing, not even the object, when the bitmap has no pixels.
EFI_STATUS GfxBitmapDestroy(GUI_BITMAP* bitmap);

// Replaces the destination's pixels. The slice words are not copied.
EFI_STATUS GfxBitmapCopy(GUI_BITMAP* destination, const GUI_BITMAP* source);
EFI_STATUS GfxBitmapResize(GUI_BITMAP* bitmap, int32_t width, int32_t height);
// A smaller copy in which each pixel is the average of the source pixels it covers, weighted by their opacity, so that
// lines thinner than the step between samples fade instead of vanishing. Sizes larger than the source's are refused.
EFI_STATUS GfxBitmapShrink(GUI_BITMAP* destination, const GUI_BITMAP* source, int32_t width, int32_t height);

// These initialise the destination as GfxBitmapInit does: free its old pixels first.
EFI_STATUS GfxBitmapMirror(GUI_BITMAP* destination, const GUI_BITMAP* source);
EFI_STATUS GfxBitmapFlip(GUI_BITMAP* destination, const GUI_BITMAP* source);
// Clockwise by 90, 180 or 270 degrees.
EFI_STATUS GfxBitmapRotate(GUI_BITMAP* destination, const GUI_BITMAP* source, int32_t angle);
inline EFI_STATUS GfxBitmapRotateLeft(GUI_BITMAP* destination, const GUI_BITMAP* source) {
  return GfxBitmapRotate(destination, source, 270);
}

// Opaque black outside the bitmap.
GUI_COLOUR GfxGetPixel(const GUI_BITMAP* bitmap, int32_t x, int32_t y);
void GfxSetPixel(GUI_BITMAP* bitmap, int32_t x, int32_t y, GUI_COLOUR colour);
void GfxMakeColourTransparent(GUI_BITMAP* bitmap, GUI_COLOUR colour);
void GfxSetAlpha(GUI_BITMAP* bitmap, uint8_t alpha);

// Empty for a null bitmap and for one without pixels.
inline std::span<GUI_COLOUR> PixelsOf(const GUI_BITMAP* bitmap) {
  if (bitmap == nullptr || !bitmap->HasPixels()) return {};
  return {bitmap->Pixels, static_cast<size_t>(bitmap->Width) * static_cast<size_t>(bitmap->Height)};
}

// A temporary bitmap that frees its pixels.
struct ScopedBitmap : GUI_BITMAP {
  ScopedBitmap() : GUI_BITMAP{} {}
  ScopedBitmap(const ScopedBitmap&) = delete;
  ScopedBitmap& operator=(const ScopedBitmap&) = delete;
  ~ScopedBitmap() { GfxBitmapFreePixels(this); }

  // Takes the place of the target's content, whose address stays valid.
  void MoveInto(GUI_BITMAP& target) {
    GfxBitmapFreePixels(&target);
    target = *this;
    Pixels = nullptr;
  }
};
