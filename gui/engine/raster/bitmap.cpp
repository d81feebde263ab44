#include "gui/engine/raster/bitmap.h"

#include "gui/engine/raster/blit.h"
#include "gui/engine/util/memory.h"
#include "record/gui_status.h"

namespace {

// Makes a width x height bitmap whose pixel (x, y) is the source's pixel at sourceOf(x, y).
template <typename SourceOf>
EFI_STATUS Rearrange(GUI_BITMAP* destination, const GUI_BITMAP& source, GUI_SIZE size, SourceOf sourceOf) {
  if (!source.HasPixels()) return GUI_STATUS_NO_OBJECT;
  GUI_BITMAP result;
  const EFI_STATUS status = GfxBitmapInit(&result, size.Width, size.Height);
  if (IsError(status)) return status;
  for (int32_t y = 0; y < size.Height; ++y) {
    for (int32_t x = 0; x < size.Width; ++x) {
      const GUI_POINT from = sourceOf(x, y);
      result.Row(y)[x] = source.Row(from.Y)[from.X];
    }
  }
  *destination = result;
  return EFI_SUCCESS;
}

}  // namespace

GUI_BITMAP* GfxBitmapCreate(int32_t width, int32_t height) {
  GUI_BITMAP* bitmap = nullptr;
  if (IsError(UtilAllocZeroed(&bitmap, sizeof(GUI_BITMAP)))) return nullptr;
  if (IsError(GfxBitmapInit(bitmap, width, height))) UtilFreeAndClear(&bitmap);
  return bitmap;
}

EFI_STATUS GfxBitmapInit(GUI_BITMAP* bitmap, int32_t width, int32_t height) {
  if (bitmap == nullptr) return GUI_STATUS_NULL_POINTER;
  *bitmap = {};
  if (width < 0 || height < 0) return EFI_OUT_OF_RESOURCES;
  const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * sizeof(GUI_COLOUR);
  if (IsError(UtilAllocZeroed(&bitmap->Pixels, size))) return EFI_OUT_OF_RESOURCES;
  bitmap->Width = width;
  bitmap->Height = height;
  return EFI_SUCCESS;
}

EFI_STATUS GfxBitmapFreePixels(GUI_BITMAP* bitmap) {
  if (bitmap == nullptr || bitmap->Pixels == nullptr) return GUI_STATUS_NO_OBJECT;
  UtilFreeAndClear(&bitmap->Pixels);
  *bitmap = {.HorizontalSlices = bitmap->HorizontalSlices, .VerticalSlices = bitmap->VerticalSlices};
  return EFI_SUCCESS;
}

EFI_STATUS GfxBitmapDestroy(GUI_BITMAP* bitmap) {
  const EFI_STATUS status = GfxBitmapFreePixels(bitmap);
  if (!IsError(status)) UtilFreeAndClear(&bitmap);
  return status;
}

EFI_STATUS GfxBitmapCopy(GUI_BITMAP* destination, const GUI_BITMAP* source) {
  if (source == nullptr || source->Pixels == nullptr) return GUI_STATUS_NO_OBJECT;
  if (destination == nullptr) return GUI_STATUS_NULL_POINTER;
  ScopedBitmap copy;
  const EFI_STATUS status = GfxBitmapInit(&copy, source->Width, source->Height);
  if (IsError(status)) return status;
  UtilCopyMem(copy.Pixels, source->Pixels, static_cast<ptrdiff_t>(PixelsOf(source).size_bytes()));
  copy.DrawMode = source->DrawMode;
  copy.EndSize = source->EndSize;
  copy.Orientation = source->Orientation;
  copy.MoveInto(*destination);
  return EFI_SUCCESS;
}

EFI_STATUS GfxBitmapShrink(GUI_BITMAP* destination, const GUI_BITMAP* source, int32_t width, int32_t height) {
  if (source == nullptr || !source->HasPixels()) return GUI_STATUS_NO_OBJECT;
  if (destination == nullptr) return GUI_STATUS_NULL_POINTER;
  if (width <= 0 || height <= 0 || width > source->Width || height > source->Height) return EFI_INVALID_PARAMETER;
  ScopedBitmap shrunk;
  const EFI_STATUS status = GfxBitmapInit(&shrunk, width, height);
  if (IsError(status)) return status;
  for (int32_t y = 0; y < height; ++y) {
    const int32_t top = y * source->Height / height;
    const int32_t bottom = (y + 1) * source->Height / height;
    for (int32_t x = 0; x < width; ++x) {
      const int32_t left = x * source->Width / width;
      const int32_t right = (x + 1) * source->Width / width;
      uint64_t alpha = 0;
      uint64_t red = 0;
      uint64_t green = 0;
      uint64_t blue = 0;
      for (int32_t row = top; row < bottom; ++row) {
        for (const GUI_COLOUR pixel : std::span(source->Row(row) + left, source->Row(row) + right)) {
          const uint32_t weight = pixel >> 24;
          alpha += weight;
          red += (pixel >> 16 & 0xFF) * weight;
          green += (pixel >> 8 & 0xFF) * weight;
          blue += (pixel & 0xFF) * weight;
        }
      }
      const auto count = static_cast<uint64_t>(bottom - top) * static_cast<uint64_t>(right - left);
      if (alpha == 0) continue;
      shrunk.Row(y)[x] =
          static_cast<GUI_COLOUR>((alpha / count) << 24 | (red / alpha) << 16 | (green / alpha) << 8 | (blue / alpha));
    }
  }
  shrunk.MoveInto(*destination);
  return EFI_SUCCESS;
}

EFI_STATUS GfxBitmapResize(GUI_BITMAP* bitmap, int32_t width, int32_t height) {
  if (bitmap == nullptr || width <= 0 || height <= 0) return EFI_INVALID_PARAMETER;
  ScopedBitmap resized;
  const EFI_STATUS status = GfxBitmapInit(&resized, width, height);
  if (IsError(status)) return status;
  GfxStretchRect(&resized, bitmap, resized.Bounds(), bitmap->Bounds(), nullptr, GUI_BLIT_COPY);
  resized.MoveInto(*bitmap);
  return EFI_SUCCESS;
}

EFI_STATUS GfxBitmapMirror(GUI_BITMAP* destination, const GUI_BITMAP* source) {
  if (destination == nullptr || source == nullptr) return GUI_STATUS_NULL_POINTER;
  return Rearrange(destination, *source, source->Size(),
                   [source](int32_t x, int32_t y) { return GUI_POINT{source->Width - 1 - x, y}; });
}

EFI_STATUS GfxBitmapFlip(GUI_BITMAP* destination, const GUI_BITMAP* source) {
  if (destination == nullptr || source == nullptr) return GUI_STATUS_NULL_POINTER;
  return Rearrange(destination, *source, source->Size(),
                   [source](int32_t x, int32_t y) { return GUI_POINT{x, source->Height - 1 - y}; });
}

EFI_STATUS GfxBitmapRotate(GUI_BITMAP* destination, const GUI_BITMAP* source, int32_t angle) {
  if (destination == nullptr || source == nullptr) return GUI_STATUS_NULL_POINTER;
  const int32_t lastX = source->Width - 1;
  const int32_t lastY = source->Height - 1;
  const GUI_SIZE sideways = {source->Height, source->Width};
  switch (angle) {
    case 90:
      return Rearrange(destination, *source, sideways, [=](int32_t x, int32_t y) { return GUI_POINT{y, lastY - x}; });
    case 180:
      return Rearrange(destination, *source, source->Size(),
                       [=](int32_t x, int32_t y) { return GUI_POINT{lastX - x, lastY - y}; });
    case 270:
      return Rearrange(destination, *source, sideways, [=](int32_t x, int32_t y) { return GUI_POINT{lastX - y, x}; });
    default: return EFI_UNSUPPORTED;
  }
}

GUI_COLOUR GfxGetPixel(const GUI_BITMAP* bitmap, int32_t x, int32_t y) {
  if (bitmap == nullptr || !bitmap->HasPixels() || !bitmap->Bounds().Contains(x, y)) return GUI_COLOUR_BLACK;
  return bitmap->Row(y)[x];
}

void GfxSetPixel(GUI_BITMAP* bitmap, int32_t x, int32_t y, GUI_COLOUR colour) {
  if (bitmap != nullptr && bitmap->HasPixels() && bitmap->Bounds().Contains(x, y)) bitmap->Row(y)[x] = colour;
}

void GfxMakeColourTransparent(GUI_BITMAP* bitmap, GUI_COLOUR colour) {
  const GUI_COLOUR transparent = WithAlpha(colour, 0);
  for (GUI_COLOUR& pixel : PixelsOf(bitmap)) {
    if (WithAlpha(pixel, 0) == transparent) pixel = transparent;
  }
}

void GfxSetAlpha(GUI_BITMAP* bitmap, uint8_t alpha) {
  for (GUI_COLOUR& pixel : PixelsOf(bitmap)) pixel = WithAlpha(pixel, alpha);
}
