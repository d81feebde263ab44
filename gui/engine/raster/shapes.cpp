#include "gui/engine/raster/shapes.h"

#include <algorithm>
#include <utility>

#include "gui/engine/raster/canvas.h"
#include "record/gui_status.h"

namespace {

// Anti-aliased lines work in 1/1024 of a pixel.
constexpr int32_t kFractionBits = 10;
constexpr int64_t kWholePixel = 1 << kFractionBits;

// Keeps the ellipse's fourth powers within 64 bits.
constexpr int32_t kMaxRadius = INT16_MAX;

int32_t Saturate(int64_t value) { return static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)); }

// The rectangle with these inclusive corners.
GUI_RECT Spanning(int64_t left, int64_t top, int64_t right, int64_t bottom) {
  return {Saturate(left), Saturate(top), Saturate(right + 1), Saturate(bottom + 1)};
}

// One pixel of an anti-aliased line, with `coverage` of its colour's alpha. For a steep line x and y are exchanged.
void GfxPlotAaPixel(const Canvas& canvas, bool steep, int32_t major, int64_t minor, int64_t coverage,
                    GUI_COLOUR colour) {
  const GUI_COLOUR share = WithAlpha(colour, static_cast<uint32_t>(AlphaOf(colour) * coverage / kWholePixel));
  if (steep) {
    canvas.PaintPixel(Saturate(minor), major, share);
  } else {
    canvas.PaintPixel(major, Saturate(minor), share);
  }
}

// Steps along the longer axis and shares each step's colour between the two pixels that the line passes between.
// For a steep line the caller has exchanged x and y.
void PaintSlantedLine(const Canvas& canvas, GUI_POINT start, GUI_POINT end, bool steep, GUI_COLOUR colour) {
  if (start.X > end.X) std::swap(start, end);
  const int64_t slope = (int64_t{end.Y} - start.Y) * kWholePixel / (int64_t{end.X} - start.X);

  const GUI_RECT& area = canvas.Area();
  const int32_t last = std::min(end.X, (steep ? area.Bottom : area.Right) - 1);
  for (int32_t major = std::max(start.X, steep ? area.Top : area.Left); major <= last; ++major) {
    const int64_t position = start.Y * kWholePixel + slope * (int64_t{major} - start.X);
    const int64_t fraction = position & (kWholePixel - 1);
    GfxPlotAaPixel(canvas, steep, major, position >> kFractionBits, kWholePixel - fraction, colour);
    GfxPlotAaPixel(canvas, steep, major, (position >> kFractionBits) + 1, fraction, colour);
  }
}

// Distances from an ellipse's vertical axis, both inclusive.
struct RowSpan {
  int64_t Inner;
  int64_t Outer;
};

// The midpoint algorithm over one quadrant, a row at a time from the top of the ellipse down to its middle.
class GfxMidpointEllipse {
 public:
  GfxMidpointEllipse(int64_t radiusX, int64_t radiusY)
      : squareX_(radiusX * radiusX),
        squareY_(radiusY * radiusY),
        y_(radiusY),
        decision_(squareY_ - squareX_ * radiusY + squareX_ / 4) {}

  // The outline's pixels in the next row.
  RowSpan NextRow() {
    RowSpan span = {x_, x_};
    for (const int64_t row = y_; y_ == row; Step()) span.Outer = x_;
    return span;
  }

 private:
  void Step() {
    if (flat_ && squareY_ * x_ >= squareX_ * y_) {
      flat_ = false;
      decision_ = squareY_ * (x_ * x_ + x_ - squareX_) + squareX_ * (y_ - 1) * (y_ - 1);
    }
    // The flat part always moves across and the steep part always down; the decision adds the other direction.
    const bool across = flat_ || decision_ <= 0;
    const bool down = !flat_ || decision_ >= 0;
    decision_ += flat_ ? squareY_ : squareX_;
    if (across) decision_ += 2 * squareY_ * ++x_;
    if (down) decision_ -= 2 * squareX_ * --y_;
  }

  int64_t squareX_;
  int64_t squareY_;
  int64_t x_ = 0;
  int64_t y_;
  int64_t decision_;
  bool flat_ = true;
};

// Calls visit(distance from the middle row, span) for each row of a filled ellipse (thickness 0) or of a ring. Going by
// whole rows touches every pixel once, which keeps translucent colours even.
template <typename Visit>
void ForEachRingRow(int32_t radiusX, int32_t radiusY, int32_t thickness, Visit visit) {
  GfxMidpointEllipse rim(radiusX, radiusY);
  GfxMidpointEllipse hole(radiusX - thickness, radiusY - thickness);
  for (int32_t row = radiusY; row >= 0; --row) {
    const bool crossesHole = thickness > 0 && row <= radiusY - thickness;
    visit(row, RowSpan{crossesHole ? hole.NextRow().Outer + 1 : 0, rim.NextRow().Outer});
  }
}

// Calls visit(rectangle) for the span's mirror images about `centre`, each pixel once.
template <typename Visit>
void ForEachReflection(GUI_POINT centre, int64_t row, RowSpan span, Visit visit) {
  for (const int64_t y : {centre.Y - row, centre.Y + row}) {
    visit(Spanning(centre.X - span.Outer, y, centre.X - span.Inner, y));
    visit(Spanning(centre.X + std::max<int64_t>(span.Inner, 1), y, centre.X + span.Outer, y));
    if (row == 0) break;
  }
}

void PaintStraightParts(const Canvas& canvas, const GUI_RECT& rect, int64_t thickness, int64_t radius,
                        GUI_COLOUR colour) {
  const int64_t left = rect.Left;
  const int64_t top = rect.Top;
  const int64_t right = rect.Right - 1;
  const int64_t bottom = rect.Bottom - 1;
  const int64_t depth = (thickness > 0 ? thickness : radius) - 1;
  canvas.Within(Spanning(left + radius, top, right - radius, top + depth)).Paint(colour);
  canvas.Within(Spanning(left + radius, bottom - depth, right - radius, bottom)).Paint(colour);
  if (thickness > 0) {
    canvas.Within(Spanning(left, top + radius, left + depth, bottom - radius)).Paint(colour);
    canvas.Within(Spanning(right - depth, top + radius, right, bottom - radius)).Paint(colour);
  } else {
    canvas.Within(Spanning(left, top + radius, right, bottom - radius)).Paint(colour);
  }
}

// The four quarters of a circle without its middle row and column, pushed into the corners.
void PaintCorners(const Canvas& canvas, const GUI_RECT& rect, int32_t thickness, int32_t radius, GUI_COLOUR colour) {
  const int64_t left = int64_t{rect.Left} + radius;
  const int64_t top = int64_t{rect.Top} + radius;
  const int64_t right = int64_t{rect.Right} - radius - 1;
  const int64_t bottom = int64_t{rect.Bottom} - radius - 1;
  ForEachRingRow(radius, radius, thickness, [&](int32_t row, RowSpan span) {
    if (row == 0) return;
    const int64_t inner = std::max<int64_t>(span.Inner, 1);
    for (const int64_t y : {top - row, bottom + row}) {
      canvas.Within(Spanning(left - span.Outer, y, left - inner, y)).Paint(colour);
      canvas.Within(Spanning(right + inner, y, right + span.Outer, y)).Paint(colour);
    }
  });
}

}  // namespace

void GfxDrawHLine(GUI_BITMAP* bitmap, int32_t x1, int32_t y, int32_t x2, GUI_COLOUR colour, const GUI_RECT* clip) {
  Canvas(bitmap, clip).Within(Spanning(std::min(x1, x2), y, std::max(x1, x2), y)).Paint(colour);
}

void GfxDrawVLine(GUI_BITMAP* bitmap, int32_t x, int32_t y1, int32_t y2, GUI_COLOUR colour, const GUI_RECT* clip) {
  Canvas(bitmap, clip).Within(Spanning(x, std::min(y1, y2), x, std::max(y1, y2))).Paint(colour);
}

void GfxDrawLine(GUI_BITMAP* bitmap, int32_t x1, int32_t y1, int32_t x2, int32_t y2, GUI_COLOUR colour,
                 const GUI_RECT* clip) {
  const auto distance = [](int64_t a, int64_t b) { return std::max(a - b, b - a); };
  if (x1 == x2) {
    GfxDrawVLine(bitmap, x1, y1, y2, colour, clip);
  } else if (y1 == y2) {
    GfxDrawHLine(bitmap, x1, y1, x2, colour, clip);
  } else if (distance(x1, x2) >= distance(y1, y2)) {
    PaintSlantedLine({bitmap, clip}, {x1, y1}, {x2, y2}, false, colour);
  } else {
    PaintSlantedLine({bitmap, clip}, {y1, x1}, {y2, x2}, true, colour);
  }
}

void GfxDrawFrame(GUI_BITMAP* bitmap, const GUI_RECT* rect, GUI_COLOUR colour) {
  if (rect != nullptr) GfxDrawClippedFrame(bitmap, *rect, colour, nullptr);
}

void GfxDrawClippedFrame(GUI_BITMAP* bitmap, const GUI_RECT& rect, GUI_COLOUR colour, const GUI_RECT* clip) {
  if (!rect.HasArea()) return;
  const Canvas canvas(bitmap, clip);
  const GUI_RECT inside = rect.Inflated(-1, -1);
  canvas.Within({rect.Left, rect.Top, rect.Right, inside.Top}).Paint(colour);
  canvas.Within({rect.Left, std::max(inside.Top, inside.Bottom), rect.Right, rect.Bottom}).Paint(colour);
  canvas.Within({rect.Left, inside.Top, inside.Left, inside.Bottom}).Paint(colour);
  canvas.Within({std::max(inside.Left, inside.Right), inside.Top, rect.Right, inside.Bottom}).Paint(colour);
}

EFI_STATUS GfxDrawEllipse(GUI_BITMAP* bitmap, int32_t radiusX, int32_t radiusY, int32_t centreX, int32_t centreY,
                          int32_t thickness, GUI_COLOUR colour, const GUI_RECT* clip) {
  if (bitmap == nullptr || thickness < 0 || radiusX > kMaxRadius || radiusY > kMaxRadius) return EFI_INVALID_PARAMETER;
  if (thickness >= radiusX || thickness >= radiusY) return GUI_STATUS_DONE;
  const Canvas canvas(bitmap, clip);
  const GUI_POINT centre = {centreX, centreY};
  if (thickness == 1) {
    GfxMidpointEllipse outline(radiusX, radiusY);
    for (int32_t row = radiusY; row >= 0; --row) {
      ForEachReflection(centre, row, outline.NextRow(), [&](const GUI_RECT& run) { canvas.Within(run).Fill(colour); });
    }
  } else {
    ForEachRingRow(radiusX, radiusY, thickness, [&](int32_t row, RowSpan span) {
      ForEachReflection(centre, row, span, [&](const GUI_RECT& run) { canvas.Within(run).Paint(colour); });
    });
  }
  return EFI_SUCCESS;
}

EFI_STATUS GfxDrawRoundedRect(GUI_BITMAP* bitmap, const GUI_RECT* rect, int32_t thickness, int32_t radius,
                              GUI_COLOUR colour, const GUI_RECT* clip) {
  if (bitmap == nullptr || thickness < 0 || radius > kMaxRadius) return EFI_INVALID_PARAMETER;
  if (thickness >= radius) return GUI_STATUS_DONE;
  const GUI_RECT bounds = rect != nullptr ? *rect : bitmap->Bounds();
  const Canvas canvas = Canvas(bitmap, clip).Within(bounds);
  if (canvas.IsEmpty()) return EFI_SUCCESS;
  PaintStraightParts(canvas, bounds, thickness, radius, colour);
  PaintCorners(canvas, bounds, thickness, radius, colour);
  return EFI_SUCCESS;
}
