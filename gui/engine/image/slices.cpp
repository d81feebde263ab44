#include "gui/engine/image/slices.h"

#include <algorithm>

#include "gui/engine/raster/blit.h"

namespace {

constexpr int32_t kSlices = 3;

enum NineSliceCell : int32_t {
  kTopLeft,
  kTop,
  kTopRight,
  kLeft,
  kCentre,
  kRight,
  kBottomLeft,
  kBottom,
  kBottomRight,
};

struct Span {
  int32_t Start;
  int32_t End;
};

Span SliceSpan(uint32_t cuts, int32_t size, int32_t slice) {
  if (cuts == 0) return {slice * (size / kSlices), (slice + 1) * (size / kSlices)};
  const int32_t edges[] = {0, static_cast<uint16_t>(cuts), static_cast<uint16_t>(cuts >> 16), size};
  return {edges[slice], edges[slice + 1]};
}

enum class Direction : uint8_t { Horizontal, Vertical };

// The part of a rectangle that lies within `span` along the direction.
GUI_RECT Band(const GUI_RECT& rect, Direction direction, Span span) {
  return direction == Direction::Horizontal ? GUI_RECT{span.Start, rect.Top, span.End, rect.Bottom}
                                            : GUI_RECT{rect.Left, span.Start, rect.Right, span.End};
}

Span Extent(const GUI_RECT& rect, Direction direction) {
  return direction == Direction::Horizontal ? Span{rect.Left, rect.Right} : Span{rect.Top, rect.Bottom};
}

// The middle goes first, so that in a rectangle too small for all three the ends stay whole.
EFI_STATUS DrawThreeSlices(GUI_BITMAP* target, const GUI_BITMAP* image, const GUI_RECT* rect, Direction direction,
                           Fit middleFit, int32_t endSize, const GUI_RECT* clip, GUI_BLIT_MODE mode) {
  if (target == nullptr || image == nullptr || rect == nullptr) return EFI_INVALID_PARAMETER;
  const Span to = Extent(*rect, direction);
  const int32_t length = Extent(image->Bounds(), direction).End;
  const int32_t end = middleFit == Fit::Tile ? length / kSlices : std::clamp(endSize, 0, length);
  const auto draw = [&](Span destination, Span source, Fit fit) {
    const bool horizontal = direction == Direction::Horizontal;
    return GfxFitRect(target, image, Band(*rect, direction, destination), Band(image->Bounds(), direction, source),
                      horizontal ? fit : Fit::Stretch, horizontal ? Fit::Stretch : fit, clip, mode);
  };

  // An image that is all ends stretches the pixel where they meet.
  const Span middle = {end, middleFit == Fit::Tile ? 2 * end : std::max(length - end, end + 1)};
  draw({to.Start + end, to.End - end}, middle, middleFit);
  draw({to.Start, to.Start + end}, {0, end}, Fit::Stretch);
  return draw({to.End - end, to.End}, {length - end, length}, Fit::Stretch);
}

}  // namespace

GUI_RECT GfxNineSliceCell(const GUI_BITMAP* image, int32_t cell) {
  if (image == nullptr || cell < kTopLeft || cell > kBottomRight) return {};
  const Span columns = SliceSpan(image->HorizontalSlices, image->Width, cell % kSlices);
  const Span rows = SliceSpan(image->VerticalSlices, image->Height, cell / kSlices);
  return {columns.Start, rows.Start, columns.End, rows.End};
}

void GfxDrawNineSliceRect(GUI_BITMAP* target, const GUI_BITMAP* image, const GUI_RECT* rect, const GUI_RECT* clip,
                          GUI_BLIT_MODE mode) {
  if (image == nullptr || rect == nullptr || !rect->HasArea()) return;
  const GUI_SIZE near = GfxNineSliceCell(image, kTopLeft).Size();
  const GUI_SIZE far = GfxNineSliceCell(image, kBottomRight).Size();
  const int32_t xs[] = {rect->Left, rect->Left + near.Width, rect->Right - far.Width, rect->Right};
  const int32_t ys[] = {rect->Top, rect->Top + near.Height, rect->Bottom - far.Height, rect->Bottom};
  for (const int32_t cell : {kCentre, kTop, kBottom, kLeft, kRight, kTopLeft, kTopRight, kBottomLeft, kBottomRight}) {
    const int32_t column = cell % kSlices;
    const int32_t row = cell / kSlices;
    GfxFitRect(target, image, {xs[column], ys[row], xs[column + 1], ys[row + 1]}, GfxNineSliceCell(image, cell),
               Fit::Tile, Fit::Tile, clip, mode);
  }
}

EFI_STATUS GfxDrawThreeSliceTiled(GUI_BITMAP* target, const GUI_BITMAP* image, const GUI_RECT* rect,
                                  const GUI_RECT* clip, GUI_BLIT_MODE mode) {
  return DrawThreeSlices(target, image, rect, Direction::Horizontal, Fit::Tile, 0, clip, mode);
}

EFI_STATUS GfxDrawThreeSliceTiledV(GUI_BITMAP* target, const GUI_BITMAP* image, const GUI_RECT* rect,
                                   const GUI_RECT* clip) {
  return DrawThreeSlices(target, image, rect, Direction::Vertical, Fit::Tile, 0, clip, GUI_BLIT_BLEND);
}

EFI_STATUS GfxDrawThreeSliceH(GUI_BITMAP* target, const GUI_BITMAP* image, int32_t endSize, const GUI_RECT* rect,
                              const GUI_RECT* clip, GUI_BLIT_MODE mode) {
  return DrawThreeSlices(target, image, rect, Direction::Horizontal, Fit::Stretch, endSize, clip, mode);
}

EFI_STATUS GfxDrawThreeSliceV(GUI_BITMAP* target, const GUI_BITMAP* image, int32_t endSize, const GUI_RECT* rect,
                              const GUI_RECT* clip, GUI_BLIT_MODE mode) {
  return DrawThreeSlices(target, image, rect, Direction::Vertical, Fit::Stretch, endSize, clip, mode);
}

EFI_STATUS GfxDrawThreeSlice(GUI_BITMAP* target, const GUI_BITMAP* image, int32_t endSize, const GUI_RECT* rect,
                             const GUI_RECT* clip, GUI_BLIT_MODE mode) {
  if (image == nullptr) return EFI_INVALID_PARAMETER;
  return DrawThreeSlices(target, image, rect, image->IsVertical() ? Direction::Vertical : Direction::Horizontal,
                         Fit::Stretch, endSize != 0 ? endSize : image->EndSize, clip, mode);
}
