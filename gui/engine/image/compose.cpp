#include "gui/engine/image/compose.h"

#include <algorithm>
#include <array>

#include "gui/engine/image/images.h"
#include "gui/engine/raster/bitmap.h"
#include "gui/engine/raster/blit.h"
#include "lib/result.h"

namespace {

constexpr int32_t kRowGap = 8;
constexpr uint32_t kAlternateBottomRow = 16;

template <size_t kCount>
using Pieces = std::array<const GUI_BITMAP*, kCount>;

// Looks up the target and the pieces, and has `build` make the new image. The target may be one of its own pieces.
template <size_t kCount, typename Build>
EFI_STATUS Compose(uint32_t targetId, const std::array<uint32_t, kCount>& ids, Build build) {
  GUI_BITMAP* target = GfxGetOrCreateImage(targetId);
  Pieces<kCount> pieces;
  std::ranges::transform(ids, pieces.begin(), GfxFindImage);
  if (target == nullptr || std::ranges::count(pieces, nullptr) != 0) return EFI_NOT_FOUND;
  ScopedBitmap result;
  RETURN_IF_ERROR(build(result, pieces));
  result.MoveInto(*target);
  return EFI_SUCCESS;
}

void Put(GUI_BITMAP& result, const GUI_BITMAP* piece, const GUI_RECT& to) {
  GfxStretchRect(&result, piece, to, piece->Bounds(), nullptr, GUI_BLIT_COPY);
}

int32_t TotalWidth(const Pieces<3>& pieces) { return pieces[0]->Width + pieces[1]->Width + pieces[2]->Width; }

template <typename Change>
void ChangePixels(uint32_t id, Change change) {
  for (GUI_COLOUR& pixel : PixelsOf(GfxFindImage(id))) pixel = change(pixel);
}

}  // namespace

EFI_STATUS GfxComposeRowPadded(uint32_t target, uint32_t left, uint32_t middle, uint32_t right) {
  return Compose(target, std::array{left, middle, right}, [](GUI_BITMAP& row, const Pieces<3>& pieces) -> EFI_STATUS {
    const int32_t height = std::max({pieces[0]->Height, pieces[1]->Height, pieces[2]->Height});
    RETURN_IF_ERROR(GfxBitmapInit(&row, TotalWidth(pieces) + 2 * kRowGap, height));
    int32_t x = 0;
    for (const GUI_BITMAP* piece : pieces) {
      Put(row, piece, piece->Bounds().Offset(x, (height - piece->Height) / 2));
      x += piece->Width + kRowGap;
    }
    return EFI_SUCCESS;
  });
}

EFI_STATUS GfxComposeColumn(uint32_t target, uint32_t top, uint32_t middle, uint32_t bottom, int32_t width) {
  return Compose(target, std::array{top, middle, bottom},
                 [=](GUI_BITMAP& column, const Pieces<3>& pieces) -> EFI_STATUS {
                   const int32_t height = pieces[0]->Height + pieces[1]->Height + pieces[2]->Height;
                   RETURN_IF_ERROR(GfxBitmapInit(&column, width != 0 ? width : pieces[0]->Width, height));
                   int32_t y = 0;
                   for (const GUI_BITMAP* piece : pieces) {
                     Put(column, piece, GUI_RECT::At(0, y, column.Width, piece->Height));
                     y += piece->Height;
                   }
                   return EFI_SUCCESS;
                 });
}

EFI_STATUS GfxComposeRow(uint32_t target, uint32_t left, uint32_t middle, uint32_t right, int32_t height) {
  return Compose(target, std::array{left, middle, right}, [=](GUI_BITMAP& row, const Pieces<3>& pieces) -> EFI_STATUS {
    RETURN_IF_ERROR(GfxBitmapInit(&row, TotalWidth(pieces), height != 0 ? height : pieces[0]->Height));
    int32_t x = 0;
    for (const GUI_BITMAP* piece : pieces) {
      Put(row, piece, GUI_RECT::At(x, 0, piece->Width, row.Height));
      x += piece->Width;
    }
    return EFI_SUCCESS;
  });
}

EFI_STATUS GfxComposeNineSlice(uint32_t target, uint32_t first, bool alternateBottom) {
  const uint32_t bottom = first + (alternateBottom ? kAlternateBottomRow : 6);
  const std::array ids = {first, first + 1, first + 2, first + 3, first + 4, first + 5, bottom, bottom + 1, bottom + 2};
  return Compose(target, ids, [](GUI_BITMAP& image, const Pieces<9>& pieces) -> EFI_STATUS {
    int32_t xs[4] = {};
    int32_t ys[4] = {};
    for (size_t i = 0; i < 3; ++i) {
      xs[i + 1] = xs[i] + pieces[i]->Width;
      ys[i + 1] = ys[i] + pieces[3 * i]->Height;
    }
    RETURN_IF_ERROR(GfxBitmapInit(&image, xs[3], ys[3]));
    for (size_t i = 0; i < pieces.size(); ++i) Put(image, pieces[i], pieces[i]->Bounds().Offset(xs[i % 3], ys[i / 3]));
    image.DrawMode = GUI_IMAGE_MODE_NINE_SLICE;
    image.HorizontalSlices = xs[1] | xs[2] << 16;
    image.VerticalSlices = ys[1] | ys[2] << 16;
    return EFI_SUCCESS;
  });
}

void GfxImageReplaceColour(uint32_t id, GUI_COLOUR key, GUI_COLOUR value) {
  ChangePixels(id, [=](GUI_COLOUR pixel) { return pixel == key ? value : pixel; });
}

void GfxImageRecolour(uint32_t id, GUI_COLOUR key, GUI_COLOUR colour) {
  ChangePixels(id, [=](GUI_COLOUR pixel) {
    return WithAlpha(pixel, 0) == WithAlpha(key, 0) ? WithAlpha(colour, AlphaOf(pixel)) : pixel;
  });
}

void GfxImageShiftChannels(uint32_t id, int32_t delta) {
  const auto step = static_cast<uint8_t>(delta);
  ChangePixels(id, [=](GUI_COLOUR pixel) {
    if (AlphaOf(pixel) == 0) return pixel;
    return MakeColour(AlphaOf(pixel), RedOf(pixel) + step, GreenOf(pixel) + step, BlueOf(pixel) + step);
  });
}

void GfxImageTint(uint32_t id, GUI_COLOUR colour) {
  ChangePixels(id, [=](GUI_COLOUR pixel) { return AlphaOf(pixel) != 0 ? WithAlpha(colour, AlphaOf(pixel)) : pixel; });
}

void GfxImageScaleAlpha(uint32_t id, uint64_t numerator, uint64_t denominator) {
  if (denominator == 0) return;
  ChangePixels(id, [=](GUI_COLOUR pixel) {
    return WithAlpha(pixel, static_cast<uint8_t>(numerator * AlphaOf(pixel) / denominator));
  });
}
