#include "gui/engine/raster/blit.h"

#include <algorithm>
#include <array>

#include "gui/engine/raster/canvas.h"

namespace {

// Modes after GUI_BLIT_ALPHA_ONLY up to this one are reserved. A stretch refuses them and blends for any other it
// does not know.
constexpr uint32_t kLastReservedMode = 13;

bool IsReserved(GUI_BLIT_MODE mode) { return mode > GUI_BLIT_ALPHA_ONLY && mode <= kLastReservedMode; }

// Which source coordinate each destination coordinate shows, along one axis.
struct AxisMap {
  int64_t To;
  int64_t ToSize;
  int64_t From;
  int64_t FromSize;
  Fit Kind;
  int32_t Limit;  // the size of the source bitmap

  int32_t SourceOf(int32_t position) const {
    return static_cast<int32_t>(std::clamp<int64_t>(From + OffsetOf(position - To), 0, Limit - 1));
  }

  int64_t OffsetOf(int64_t index) const {
    if (Kind == Fit::Tile) return index % FromSize;
    // Shrinking would otherwise drop the source's last pixel, which is where a skin has its border.
    if (FromSize > ToSize && index == ToSize - 1) return FromSize - 1;
    return FromSize * index / ToSize;
  }
};

// Works in strips, so that each column's division is done once rather than once a row.
void TransferMapped(const Canvas& canvas, const GUI_BITMAP& source, const AxisMap& across, const AxisMap& down,
                    GUI_BLIT_MODE mode) {
  constexpr int32_t kStripWidth = 256;
  std::array<int32_t, kStripWidth> columnStorage;
  std::array<GUI_COLOUR, kStripWidth> sampleStorage;
  int32_t* const columns = columnStorage.data();
  GUI_COLOUR* const samples = sampleStorage.data();

  const GUI_RECT& area = canvas.Area();
  for (int32_t left = area.Left; left < area.Right; left += kStripWidth) {
    const Canvas strip = canvas.Within({left, area.Top, left + kStripWidth, area.Bottom});
    const int32_t width = strip.Area().Width();
    for (int32_t i = 0; i < width; ++i) columns[i] = across.SourceOf(left + i);

    const GUI_COLOUR* sampledRow = nullptr;
    for (int32_t y = area.Top; y < area.Bottom; ++y) {
      const GUI_COLOUR* row = source.Row(down.SourceOf(y));
      if (row != sampledRow) {
        for (int32_t i = 0; i < width; ++i) samples[i] = row[columns[i]];
        sampledRow = row;
      }
      PutPixels(strip.Row(y), samples, mode);
    }
  }
}

// `from` is the source of the canvas's top-left pixel.
void TransferUnscaled(const Canvas& canvas, const GUI_BITMAP& source, GUI_POINT from, GUI_BLIT_MODE mode,
                      bool sameBitmap) {
  const GUI_RECT& area = canvas.Area();
  // Moving down within one bitmap has to start from the bottom.
  const bool upward = sameBitmap && area.Top > from.Y;
  for (int32_t i = 0; i < area.Height(); ++i) {
    const int32_t row = upward ? area.Height() - 1 - i : i;
    PutPixels(canvas.Row(area.Top + row), source.Row(from.Y + row) + from.X, mode);
  }
}

void Transfer(GUI_BITMAP* destination, const GUI_BITMAP& source, const GUI_RECT& to, const GUI_RECT& from, Fit across,
              Fit down, const GUI_RECT* clip, GUI_BLIT_MODE mode) {
  const Canvas canvas = Canvas(destination, clip).Within(to);
  if (canvas.IsEmpty() || !source.HasPixels() || from.Width() <= 0 || from.Height() <= 0) return;
  if (to.Size() == from.Size() && source.Bounds().Contains(from) && from.HasArea()) {
    const GUI_RECT& area = canvas.Area();
    TransferUnscaled(canvas, source, {from.Left + (area.Left - to.Left), from.Top + (area.Top - to.Top)}, mode,
                     destination == &source);
    return;
  }
  TransferMapped(canvas, source, {to.Left, int64_t{to.Right} - to.Left, from.Left, from.Width(), across, source.Width},
                 {to.Top, int64_t{to.Bottom} - to.Top, from.Top, from.Height(), down, source.Height}, mode);
}

}  // namespace

EFI_STATUS GfxBlit(GUI_BITMAP* destination, const GUI_BITMAP* source, int32_t x, int32_t y, int32_t sourceX,
                   int32_t sourceY, int32_t width, int32_t height, GUI_BLIT_MODE mode, const GUI_RECT* clip) {
  if (destination == nullptr || source == nullptr) return EFI_INVALID_PARAMETER;
  const GUI_RECT to = GUI_RECT::At(x, y, width != 0 ? width : source->Width, height != 0 ? height : source->Height);
  if (clip != nullptr && (to.Right <= std::max(x, clip->Left) || to.Bottom <= std::max(y, clip->Top))) {
    return EFI_ABORTED;
  }

  // Where the whole source would lie in the destination.
  const auto originX = static_cast<int32_t>(std::clamp<int64_t>(int64_t{x} - sourceX, INT32_MIN, INT32_MAX));
  const auto originY = static_cast<int32_t>(std::clamp<int64_t>(int64_t{y} - sourceY, INT32_MIN, INT32_MAX));
  const Canvas canvas =
      Canvas(destination, clip).Within(to).Within(GUI_RECT::At(originX, originY, source->Width, source->Height));
  if (canvas.IsEmpty() || !source->HasPixels()) return EFI_INVALID_PARAMETER;
  if (mode > GUI_BLIT_ALPHA_ONLY) return EFI_UNSUPPORTED;
  TransferUnscaled(canvas, *source, {canvas.Area().Left - originX, canvas.Area().Top - originY}, mode,
                   destination == source);
  return EFI_SUCCESS;
}

EFI_STATUS GfxStretchBlit(GUI_BITMAP* destination, const GUI_BITMAP* source, int32_t x, int32_t y, int32_t width,
                          int32_t height, int32_t sourceX, int32_t sourceY, int32_t sourceWidth, int32_t sourceHeight,
                          GUI_BLIT_MODE mode, const GUI_RECT* clip) {
  if (IsReserved(mode)) return EFI_UNSUPPORTED;
  if (destination == nullptr || source == nullptr) return EFI_INVALID_PARAMETER;
  const GUI_RECT to =
      GUI_RECT::At(x, y, width != 0 ? width : destination->Width, height != 0 ? height : destination->Height);
  const GUI_RECT from = GUI_RECT::At(sourceX, sourceY, sourceWidth != 0 ? sourceWidth : source->Width,
                                     sourceHeight != 0 ? sourceHeight : source->Height);
  return GfxStretchRect(destination, source, to, from, clip, mode);
}

EFI_STATUS GfxStretchRect(GUI_BITMAP* destination, const GUI_BITMAP* source, const GUI_RECT& to, const GUI_RECT& from,
                          const GUI_RECT* clip, GUI_BLIT_MODE mode) {
  return GfxFitRect(destination, source, to, from, Fit::Stretch, Fit::Stretch, clip, mode);
}

EFI_STATUS GfxFitRect(GUI_BITMAP* destination, const GUI_BITMAP* source, const GUI_RECT& to, const GUI_RECT& from,
                      Fit across, Fit down, const GUI_RECT* clip, GUI_BLIT_MODE mode) {
  if (IsReserved(mode)) return EFI_UNSUPPORTED;
  if (destination == nullptr || source == nullptr) return EFI_INVALID_PARAMETER;
  Transfer(destination, *source, to, from, across, down, clip, mode < GUI_BLIT_ALPHA_ONLY ? mode : GUI_BLIT_BLEND);
  return EFI_SUCCESS;
}

void GfxResample(GUI_BITMAP* destination, const GUI_BITMAP* source, const GUI_RECT& to, const GUI_RECT& from,
                 const GUI_RECT* clip, GUI_BLIT_MODE mode) {
  if (source == nullptr || mode > GUI_BLIT_ALPHA_ONLY) return;
  Transfer(destination, *source, to, from, Fit::Stretch, Fit::Stretch, clip, mode);
}
