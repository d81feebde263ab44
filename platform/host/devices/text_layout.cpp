#include "platform/host/devices/text_layout.h"

#include <algorithm>
#include <cstdlib>

#include "platform/host/unicode.h"

namespace host {
namespace {

// A glyph's cell is as high as the font and holds room above and below the letters, so a cell may reach this far
// beyond its window, or into the next line's cell, before any ink does.
constexpr int kCellSlack = 2;
// Of the smaller text's height: two lines of one paragraph touch; two texts on one line do not overlap.
constexpr int kOverlapShare = 4;

ScreenArea Intersection(const ScreenArea& a, const ScreenArea& b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right), std::min(a.Bottom, b.Bottom)};
}

bool HasArea(const ScreenArea& area) { return area.Right > area.Left && area.Bottom > area.Top; }

std::string Describe(const ScreenArea& area) {
  return std::to_string(area.Left) + "," + std::to_string(area.Top) + " to " + std::to_string(area.Right) + "," +
         std::to_string(area.Bottom);
}

std::string Quote(const ScreenText& text) {
  std::u16string shown = text.Text;
  std::ranges::replace(shown, u'\n', u' ');
  return "\"" + ToUtf8(shown) + "\" at " + Describe(text.Letters);
}

bool Cut(const ScreenText& text) {
  const ScreenArea& letters = text.Letters;
  const ScreenArea& visible = text.Visible;
  return letters.Left < visible.Left || letters.Right > visible.Right || letters.Top < visible.Top - kCellSlack ||
         letters.Bottom > visible.Bottom + kCellSlack;
}

bool RunInto(const ScreenText& a, const ScreenText& b) {
  const ScreenArea common = Intersection(a.Letters, b.Letters);
  if (!HasArea(common)) return false;
  const int lower = std::min(a.Letters.Bottom - a.Letters.Top, b.Letters.Bottom - b.Letters.Top);
  return common.Right - common.Left > 1 && common.Bottom - common.Top > std::max(lower / kOverlapShare, kCellSlack);
}

// Where a glyph covers a pixel fully the pixel takes the text's colour, so a text that can be read leaves some pixel of
// that colour, or near it where small letters have no stem a whole pixel wide. A picture or a window drawn over it
// leaves none. Nor does the pointer where it lies over a text, and what it leaves of the text may be too little to
// tell, so a text that the pointer touches is not judged: the pointer moves on, and the text is judged then.
constexpr int kInkTolerance = 64;

bool NearInk(uint32_t pixel, uint32_t colour) {
  for (int shift = 0; shift < 24; shift += 8) {
    if (std::abs(static_cast<int>(pixel >> shift & 0xFF) - static_cast<int>(colour >> shift & 0xFF)) > kInkTolerance)
      return false;
  }
  return true;
}

bool Hidden(const ScreenText& text, const Picture& frame, const ScreenArea& pointer) {
  if (text.Colour == 0) return false;
  const ScreenArea seen = Intersection(Intersection(text.Letters, text.Visible), {0, 0, frame.Width, frame.Height});
  if (HasArea(Intersection(seen, pointer))) return false;
  for (int y = seen.Top; y < seen.Bottom; ++y) {
    for (int x = seen.Left; x < seen.Right; ++x) {
      if (NearInk(frame.At(x, y), text.Colour)) return false;
    }
  }
  return true;
}

}  // namespace

std::vector<std::string> TextLayoutFaults(std::span<const ScreenText> texts, const Picture& frame,
                                          const ScreenArea& pointer) {
  // A row that a list has scrolled all but out of view leaves a sliver no higher than the slack, which shows no letter.
  std::vector<const ScreenText*> shown;
  for (const ScreenText& text : texts) {
    const ScreenArea seen = Intersection(text.Letters, text.Visible);
    if (HasArea(text.Letters) && seen.Right - seen.Left > 1 && seen.Bottom - seen.Top > kCellSlack) {
      shown.push_back(&text);
    }
  }
  std::vector<std::string> faults;
  for (size_t i = 0; i < shown.size(); ++i) {
    const ScreenText& text = *shown[i];
    if (Cut(text)) faults.push_back(Quote(text) + " is cut off: its window shows only " + Describe(text.Visible));
    if (Hidden(text, frame, pointer))
      faults.push_back(Quote(text) + " is hidden by something drawn over it, in its window at " +
                       Describe(text.Visible));
    for (size_t j = i + 1; j < shown.size(); ++j) {
      if (RunInto(text, *shown[j])) faults.push_back(Quote(text) + " runs into " + Quote(*shown[j]));
    }
  }
  return faults;
}

}  // namespace host
