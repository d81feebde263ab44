// The two screen-sized bitmaps, and the flush that puts the pointer over them on the way to the display.
#include "gui/engine/lifecycle/display.h"
#include "gui/engine/raster/bitmap.h"
#include "gui/engine/raster/blit.h"
#include "gui/engine/window/internal.h"
#include "gui/engine/window/paint.h"

namespace {

constinit GUI_BITMAP gBackBuffer = {};
constinit GUI_BITMAP gScreen = {};
constinit GUI_BITMAP gSaveUnder = {};  // grows to the largest pointer shape that has been shown

void Present(const GUI_RECT& rect) {
  DisplayPresent(gScreen.Pixels, static_cast<uint32_t>(gScreen.Width), rect.Left, rect.Top, rect.Width(),
                 rect.Height());
}

bool FitSaveUnder(GUI_SIZE size) {
  if (gSaveUnder.Width >= size.Width && gSaveUnder.Height >= size.Height) return true;
  GfxBitmapFreePixels(&gSaveUnder);
  return GfxBitmapInit(&gSaveUnder, size.Width, size.Height) == EFI_SUCCESS;
}

}  // namespace

EFI_STATUS CreateScreenBitmaps() {
  FreeScreenBitmaps();
  const auto width = static_cast<int32_t>(CurrentScreenSize().Width);
  const auto height = static_cast<int32_t>(CurrentScreenSize().Height);
  if (GfxBitmapInit(&gScreen, width, height) != EFI_SUCCESS ||
      GfxBitmapInit(&gBackBuffer, width, height) != EFI_SUCCESS) {
    FreeScreenBitmaps();
    return EFI_OUT_OF_RESOURCES;
  }
  return EFI_SUCCESS;
}

void FreeScreenBitmaps() {
  GfxBitmapFreePixels(&gScreen);
  GfxBitmapFreePixels(&gBackBuffer);
  GfxBitmapFreePixels(&gSaveUnder);
}

GUI_BITMAP* WndBackBuffer() { return gBackBuffer.HasPixels() ? &gBackBuffer : nullptr; }
GUI_BITMAP* WndScreenBitmap() { return gScreen.HasPixels() ? &gScreen : nullptr; }

void CopyBackBufferToScreen(const GUI_RECT& rect) {
  const GUI_RECT part = rect.Intersection(gScreen.Bounds());
  if (!part.HasArea()) return;
  GfxBlit(&gScreen, &gBackBuffer, part.Left, part.Top, part.Left, part.Top, part.Width(), part.Height(), GUI_BLIT_COPY,
          nullptr);
}

void WndFlushRect(const GUI_RECT& screenRect) {
  const GUI_RECT rect = screenRect.Intersection(gScreen.Bounds());
  if (!rect.HasArea()) return;
  const PointerImage pointer = CurrentPointerImage();
  const GUI_RECT under = pointer.Rect.Intersection(rect);
  if (pointer.Bitmap == nullptr || !under.HasArea() || !FitSaveUnder(pointer.Rect.Size())) {
    Present(rect);
    return;
  }
  // The screen bitmap never keeps the pointer, so flushing a place again is all it takes to erase it.
  GfxBlit(&gSaveUnder, &gScreen, 0, 0, under.Left, under.Top, under.Width(), under.Height(), GUI_BLIT_COPY, nullptr);
  GfxBlit(&gScreen, pointer.Bitmap, pointer.Rect.Left, pointer.Rect.Top, 0, 0, 0, 0, GUI_BLIT_BLEND, &under);
  Present(rect);
  GfxBlit(&gScreen, &gSaveUnder, under.Left, under.Top, 0, 0, under.Width(), under.Height(), GUI_BLIT_COPY, nullptr);
}
