// Finds the art by image id, and says which images keep their corners when they are fitted to a window.
#include <algorithm>

#include "platform/theme/art.h"
#include "platform/theme/theme.h"

namespace {

struct SlicedImage {
  THEME_IMAGE Id;
  int32_t Corner;  // in pixels; 0 cuts the image into thirds
};

constexpr int32_t kButtonCorner = 8;

constexpr SlicedImage kSlicedImages[] = {
    {THEME_IMAGE_BUTTON, kButtonCorner},
    {THEME_IMAGE_BUTTON_SELECTED, kButtonCorner},
    {THEME_IMAGE_BUTTON_HOVER, kButtonCorner},
    {THEME_IMAGE_BUTTON_FOCUSED, kButtonCorner},
    {THEME_IMAGE_BUTTON_PRESSED, kButtonCorner},
    {THEME_IMAGE_BUTTON_DISABLED, kButtonCorner},
    {THEME_IMAGE_SKIN, kButtonCorner},
    {THEME_IMAGE_SKIN_SELECTED, kButtonCorner},
    {THEME_IMAGE_CLASSIC_SKIN, kButtonCorner},
    {THEME_IMAGE_CLASSIC_SKIN_BRIGHT, kButtonCorner},
    {THEME_IMAGE_CLASSIC_SKIN_DEEP, kButtonCorner},
    {THEME_IMAGE_CLASSIC_SKIN_OUTLINED, kButtonCorner},
    {THEME_IMAGE_CLASSIC_SKIN_FLAT, kButtonCorner},
    {THEME_IMAGE_CLASSIC_SKIN_HOVER, kButtonCorner},
    {THEME_IMAGE_CAPTION_BUTTON, kButtonCorner},
    {THEME_IMAGE_ROW_HIGHLIGHT, 6},
    {THEME_IMAGE_ROW_HOVER, 6},
    {THEME_IMAGE_DIALOG, 32},
    // THEME_IMAGE_PANEL is a copy of this one, and a copy keeps the draw mode but not the cuts.
    {THEME_IMAGE_PANEL_WHOLE, 0},
};

constexpr uint32_t Cuts(int32_t length, int32_t corner) {
  return corner == 0 ? 0 : static_cast<uint32_t>(corner | (length - corner) << 16);
}

}  // namespace

int32_t GetImageIndex(uint32_t imageId) {
  const auto found = std::ranges::lower_bound(gArtImageIds, imageId);
  if (found == gArtImageIds.end() || *found != imageId) return 0;
  return static_cast<int32_t>(found - gArtImageIds.begin()) + 1;
}

EFI_STATUS LoadImages() {
  RETURN_IF_ERROR(Toolkit().GfxLoadImageSet(&gProvider));
  for (const auto& [id, corner] : kSlicedImages) {
    GUI_BITMAP& image = gProvider.Images[GetImageIndex(id)];
    if (!image.HasPixels()) continue;
    image.DrawMode = GUI_IMAGE_MODE_NINE_SLICE;
    image.HorizontalSlices = Cuts(image.Width, corner);
    image.VerticalSlices = Cuts(image.Height, corner);
  }
  return EFI_SUCCESS;
}
