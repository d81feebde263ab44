#include "tools/font_file/typeface.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <string>
#include FT_BBOX_H
#include FT_OUTLINE_H

#include "record/image_resource.h"

namespace {

// FreeType's fixed-point units.
constexpr double kUnitsPerPixel = 64;
constexpr double kFixedOne = 0x10000;

// Glyphs are blended without regard to gamma, which starves light strokes on a dark ground.
constexpr double kCoverageGamma = 0.85;

// Added to each advance before rounding, since the setup rounds advances down again at every other size.
constexpr double kTracking = 0.3;

// How far a glyph may be moved and stretched to bring its stems onto the pixel grid, in pixels of the base cell.
constexpr double kNudges[] = {0, -0.125, 0.125, -0.25, 0.25, -0.375, 0.375};
constexpr double kStretches[] = {0, -0.25, 0.25, -0.5, 0.5};

void Check(FT_Error error, const std::string& action) {
  if (error != 0) throw std::runtime_error("FreeType error " + std::to_string(error) + " while " + action);
}

// In pixels, with y upward from the baseline.
struct InkBox {
  double Left;
  double Bottom;
  double Right;
  double Top;

  double Width() const { return Right - Left; }
};

InkBox InkOf(FT_GlyphSlot glyph) {
  FT_BBox box;
  FT_Outline_Get_BBox(&glyph->outline, &box);
  const auto pixels = [](FT_Pos units) { return static_cast<double>(units) / kUnitsPerPixel; };
  return {pixels(box.xMin), pixels(box.yMin), pixels(box.xMax), pixels(box.yMax)};
}

double DesignAdvance(FT_GlyphSlot glyph) { return static_cast<double>(glyph->linearHoriAdvance) / kFixedOne; }

// Renders the outline with its ink mapped onto `to`, whose y counts from the bottom of the cell.
std::vector<uint8_t> Render(FT_GlyphSlot glyph, const InkBox& to, int cell) {
  const InkBox from = InkOf(glyph);
  FT_Outline outline = glyph->outline;
  std::vector<FT_Vector> points(outline.points, outline.points + outline.n_points);
  const auto map = [](FT_Pos units, double fromStart, double fromEnd, double toStart, double toEnd) {
    const double share = (static_cast<double>(units) / kUnitsPerPixel - fromStart) / (fromEnd - fromStart);
    return std::lround(std::lerp(toStart, toEnd, share) * kUnitsPerPixel);
  };
  for (FT_Vector& point : points) {
    point = {map(point.x, from.Left, from.Right, to.Left, to.Right),
             map(point.y, from.Bottom, from.Top, to.Bottom, to.Top)};
  }
  outline.points = points.data();

  const auto side = static_cast<unsigned>(cell);
  std::vector<uint8_t> coverage(size_t{side} * side);
  const FT_Bitmap bitmap = {.rows = side,
                            .width = side,
                            .pitch = cell,
                            .buffer = coverage.data(),
                            .num_grays = 256,
                            .pixel_mode = FT_PIXEL_MODE_GRAY};
  Check(FT_Outline_Get_Bitmap(glyph->library, &outline, &bitmap), "rendering");
  return coverage;
}

// The more of the ink lies in fully covered pixels, the higher.
double Sharpness(const std::vector<uint8_t>& coverage) {
  double ink = 1;
  double weighted = 0;
  for (const double amount : coverage) {
    ink += amount;
    weighted += amount * amount;
  }
  return weighted / ink;
}

InkBox KeptWithin(InkBox box, double width) {
  const double size = std::min(box.Width(), width);
  box.Left = std::clamp(box.Left, 0.0, width - size);
  box.Right = box.Left + size;
  return box;
}

}  // namespace

Typeface::Typeface(const std::filesystem::path& path, int index, CellLayout layout)
    : library_(nullptr, FT_Done_FreeType), layout_(layout) {
  FT_Library library = nullptr;
  Check(FT_Init_FreeType(&library), "starting");
  library_.reset(library);
  Check(FT_New_Face(library, path.c_str(), index, &face_), "opening " + path.string());
}

bool Typeface::Has(char16_t code) const { return FT_Get_Char_Index(face_, code) != 0; }

// Light hinting snaps heights to the grid and leaves widths as designed.
FT_GlyphSlot Typeface::Load(char16_t code, int scale) const {
  Check(FT_Set_Pixel_Sizes(face_, 0, layout_.EmSize * scale), "setting the size");
  Check(FT_Load_Char(face_, code, FT_LOAD_NO_BITMAP | FT_LOAD_TARGET_LIGHT), "loading a glyph");
  return face_->glyph;
}

int Typeface::Advance(char16_t code) const {
  FT_GlyphSlot glyph = Load(code, 1);
  const double advance = std::max(std::round(DesignAdvance(glyph) + kTracking), std::ceil(InkOf(glyph).Width()));
  return std::min(static_cast<int>(advance), FONT_BASE_CELL);
}

std::vector<uint8_t> Typeface::Draw(char16_t code, int cell) const {
  const int scale = cell / FONT_BASE_CELL;
  const double advance = Advance(code) * scale;
  FT_GlyphSlot glyph = Load(code, scale);
  const InkBox ink = InkOf(glyph);
  if (ink.Width() <= 0 || ink.Top <= ink.Bottom) return std::vector<uint8_t>(static_cast<size_t>(cell) * cell);

  // Rounding the advance is shared between both margins. Accents that would leave the cell squeeze the letter.
  const double shift = (advance - DesignAdvance(glyph)) / 2;
  const double descent = cell - layout_.Baseline * scale;
  const InkBox natural = {ink.Left + shift, std::max(ink.Bottom + descent, 0.0), ink.Right + shift,
                          std::min<double>(ink.Top + descent, cell)};

  std::vector<uint8_t> best;
  for (const double stretch : kStretches) {
    // Stretching a lone stem would change its weight.
    if (std::abs(stretch) > ink.Width() / 16) continue;
    for (const double nudge : kNudges) {
      const InkBox box = {natural.Left + nudge - stretch / 2, natural.Bottom, natural.Right + nudge + stretch / 2,
                          natural.Top};
      std::vector<uint8_t> candidate = Render(glyph, KeptWithin(box, advance), cell);
      if (best.empty() || Sharpness(candidate) > Sharpness(best)) best = std::move(candidate);
    }
  }
  for (uint8_t& amount : best)
    amount = static_cast<uint8_t>(std::lround(255 * std::pow(amount / 255.0, kCoverageGamma)));
  return best;
}
