#include "gui/engine/text/glyph_scaling.h"

#include <algorithm>
#include <array>
#include <optional>

namespace {

// Master pixels that are averaged along one axis; End is exclusive.
struct Window {
  int32_t Start;
  int32_t End;
};

constexpr int32_t kSmoothingWidth = 3;

// Smoothing takes the edge off thin strokes. This gives it back, saturating from 7/8 coverage on.
constexpr uint32_t LiftContrast(uint32_t coverage) { return std::min(coverage * 128 / 112, 255U); }

Window WindowAt(int32_t start, int32_t width) {
  return {std::max(start, 0), std::min(start + width, FONT_MASTER_CELL)};
}

// For pixel `index` of `count` over `extent` master pixels. Small sizes need a wider window, or thin strokes would fall
// between two samples; the master's own smoothing already reaches one pixel further on each side.
Window SampleWindow(int32_t index, int32_t count, int32_t extent) {
  const int32_t width = std::max(kSmoothingWidth, extent / count - (kSmoothingWidth - 1));
  return WindowAt(((2 * index + 1) * extent / count - width + 1) / 2, width);
}

template <typename Sample>
uint32_t Average(Window columns, Window rows, Sample sample) {
  uint32_t sum = 0;
  for (int32_t y = rows.Start; y < rows.End; ++y) {
    for (int32_t x = columns.Start; x < columns.End; ++x) sum += sample(x, y);
  }
  return sum / static_cast<uint32_t>((columns.End - columns.Start) * (rows.End - rows.Start));
}

// A stroke about a pixel thick that falls between two lines of pixels comes out at half strength on both, which at a
// small size leaves it too faint to read. Where a straight stroke lies across exactly two lines along its length, its
// ink is moved into the one of them that holds more of it.
constexpr uint32_t kFaint = 64;        // a pixel this light is no part of a stroke
constexpr uint32_t kSolid = 224;       // one this full already shows it
constexpr uint32_t kMostMerged = 320;  // more ink than a pixel and a quarter is a stroke two pixels thick
constexpr uint32_t kWholeShare = 256;  // a stroke's split between its two lines is counted in parts of this
constexpr uint32_t kShareDrift = 32;   // how far the split between the two lines may drift along the stroke

// The glyph seen across one direction of stroke: a profile is a column for strokes along the rows, or a row for
// strokes along the columns, and a position is a place within a profile.
struct Profiles {
  uint8_t* Glyph;
  int32_t Size;   // of the glyph's rows
  int32_t Count;  // profiles
  int32_t Length;
  bool Columns;

  uint8_t& At(int32_t profile, int32_t position) const {
    return Columns ? Glyph[position * Size + profile] : Glyph[profile * Size + position];
  }
  // Nothing outside the glyph.
  uint32_t Ink(int32_t profile, int32_t position) const {
    return position >= 0 && position < Length ? At(profile, position) : 0;
  }
  uint32_t PairInk(int32_t profile, int32_t first) const { return Ink(profile, first) + Ink(profile, first + 1); }

  // In parts of kWholeShare, the first line's part of a thin stroke that lies on lines `first` and `first` + 1; none
  // when there is no such stroke in the profile.
  std::optional<uint32_t> ThinStroke(int32_t profile, int32_t first) const {
    const uint32_t ink = PairInk(profile, first);
    if (Ink(profile, first - 1) > kFaint || Ink(profile, first + 2) > kFaint || ink <= kFaint || ink > kMostMerged ||
        std::max(Ink(profile, first), Ink(profile, first + 1)) >= kSolid)
      return std::nullopt;
    return Ink(profile, first) * kWholeShare / ink;
  }

  // Whether a stroke on the two lines may end at this profile: outside the glyph, on blank, or where a stroke crosses.
  bool Ends(int32_t profile, int32_t first) const {
    if (profile < 0 || profile >= Count || PairInk(profile, first) <= kFaint) return true;
    if (Ink(profile, first) <= kFaint || Ink(profile, first + 1) <= kFaint) return false;
    return Ink(profile, first - 1) > kFaint || Ink(profile, first + 2) > kFaint;
  }

  // The end of the straight stroke that starts at `start`, with the share of its first line there.
  int32_t StraightRun(int32_t start, int32_t first, uint32_t share) const {
    uint32_t heaviest = PairInk(start, first);
    int32_t end = start + 1;
    for (; end < Count; ++end) {
      const std::optional<uint32_t> next = ThinStroke(end, first);
      if (!next || std::max(*next, share) - std::min(*next, share) > kShareDrift) break;
      if (PairInk(end, first) > heaviest) {
        heaviest = PairInk(end, first);
        share = *next;
      }
    }
    return end;
  }

  void MoveOntoOneLine(int32_t start, int32_t end, int32_t first, const Profiles& original) const {
    uint32_t onFirst = 0;
    uint32_t onSecond = 0;
    for (int32_t profile = start; profile < end; ++profile) {
      onFirst += original.Ink(profile, first);
      onSecond += original.Ink(profile, first + 1);
    }
    const int32_t kept = onFirst >= onSecond ? first : first + 1;
    for (int32_t profile = start; profile < end; ++profile) {
      At(profile, first) = 0;
      At(profile, first + 1) = 0;
      At(profile, kept) = static_cast<uint8_t>(std::min(original.PairInk(profile, first), 255U));
    }
  }
};

// Runs of two profiles or more that look the same stroke; one profile alone is a dot or a slanted stroke.
void SnapThinStrokes(const Profiles& glyph, const Profiles& original) {
  for (int32_t first = 0; first + 1 < glyph.Length; ++first) {
    for (int32_t start = 0; start < glyph.Count;) {
      const std::optional<uint32_t> share = original.ThinStroke(start, first);
      if (!share) {
        ++start;
        continue;
      }
      const int32_t end = original.StraightRun(start, first, *share);
      if (end - start >= 2 && original.Ends(start - 1, first) && original.Ends(end, first))
        glyph.MoveOntoOneLine(start, end, first, original);
      start = end;
    }
  }
}

}  // namespace

void GfxBuildGlyphMaster(GlyphImage source, GlyphMaster& master) {
  const int32_t factor = FONT_MASTER_CELL / source.Cell;
  const auto enlarged = [&](int32_t x, int32_t y) { return source.Coverage[y / factor * source.Cell + x / factor]; };
  for (int32_t y = 0; y < FONT_MASTER_CELL; ++y) {
    for (int32_t x = 0; x < FONT_MASTER_CELL; ++x) {
      master.Coverage[y][x] =
          static_cast<uint8_t>(Average(WindowAt(x - 1, kSmoothingWidth), WindowAt(y - 1, kSmoothingWidth), enlarged));
    }
  }
}

void GfxRenderGlyph(const GlyphMaster& master, int32_t masterWidth, uint8_t* glyph, int32_t size, int32_t width) {
  const auto sample = [&](int32_t x, int32_t y) { return master.Coverage[y][x]; };
  for (int32_t y = 0; y < size; ++y) {
    const Window rows = SampleWindow(y, size, FONT_MASTER_CELL);
    for (int32_t x = 0; x < width; ++x) {
      glyph[y * size + x] =
          static_cast<uint8_t>(LiftContrast(Average(SampleWindow(x, width, masterWidth), rows, sample)));
    }
  }
  // Strokes along the rows first, then those along the columns, each pass reading what the one before left.
  std::array<uint8_t, FONT_MASTER_CELL * FONT_MASTER_CELL> before;
  for (const bool columns : {true, false}) {
    std::copy_n(glyph, size * size, before.begin());
    const int32_t count = columns ? width : size;
    const int32_t length = columns ? size : width;
    SnapThinStrokes({glyph, size, count, length, columns}, {before.data(), size, count, length, columns});
  }
}
