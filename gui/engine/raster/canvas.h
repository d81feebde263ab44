// A bitmap seen through a clip. All drawing goes through one, so no rectangle or clip that a caller passes can reach
// outside the pixels.
#pragma once

#include <span>

#include "gui/engine/raster/pixels.h"
#include "record/gui_graphics.h"

class Canvas {
 public:
  // A null clip is the whole bitmap. A null bitmap, or one without pixels, makes an empty canvas.
  Canvas(GUI_BITMAP* bitmap, const GUI_RECT* clip) : bitmap_(bitmap) {
    if (bitmap == nullptr || !bitmap->HasPixels()) return;
    const GUI_RECT area = clip != nullptr ? clip->Intersection(bitmap->Bounds()) : bitmap->Bounds();
    if (area.HasArea()) area_ = area;
  }

  Canvas Within(const GUI_RECT& rect) const {
    const GUI_RECT area = area_.Intersection(rect);
    return {bitmap_, &area};
  }

  const GUI_RECT& Area() const { return area_; }
  bool IsEmpty() const { return !area_.HasArea(); }

  // The visible pixels of a row of the area.
  std::span<GUI_COLOUR> Row(int32_t y) const {
    return {bitmap_->Row(y) + area_.Left, static_cast<size_t>(area_.Width())};
  }

  // Writes the colour as it is.
  void Fill(GUI_COLOUR colour) const {
    for (int32_t y = area_.Top; y < area_.Bottom; ++y) FillPixels(Row(y), colour);
  }

  // Blends the colour in.
  void Paint(GUI_COLOUR colour) const {
    for (int32_t y = area_.Top; y < area_.Bottom; ++y) PaintPixels(Row(y), colour);
  }

  void PaintPixel(int32_t x, int32_t y, GUI_COLOUR colour) const {
    if (area_.Contains(x, y)) bitmap_->Row(y)[x] = GfxBlendPixel(bitmap_->Row(y)[x], colour);
  }

 private:
  GUI_BITMAP* bitmap_;
  GUI_RECT area_ = {};
};
