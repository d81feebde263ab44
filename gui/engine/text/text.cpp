/*
 * Lays out, measures, draws and wraps text. LayOut walks a text once with a pen and hands each
 * character's box to a visitor; measuring, plain drawing and the letters' box share that walk, so
 * they agree on every position. The drawing functions all end in DrawAndReport, which settles the
 * style, draws with a plain colour or through a fill, and then reports text that went to the back
 * buffer. The forms that take a TextRef first fetch it into a local buffer with GuiCopyString.
 * Wrapping does not draw: it rewrites the text with line feeds, which LayOut later obeys.
 */
#include "gui/engine/text/text.h"

#include <algorithm>

#include "gui/engine/plugins/plugins.h"
#include "gui/engine/raster/bitmap.h"
#include "gui/engine/raster/blit.h"
#include "gui/engine/raster/canvas.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/text/font.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/paint.h"
#include "lib/debug.h"
#include "lib/strings.h"
#include "record/theme_ids.h"

namespace {

constexpr int32_t kFetchedTextCapacity = 256;
// The pen stops here, far outside any bitmap, rather than overflow.
constexpr int64_t kPenLimit = 1 << 30;

// Returns a copy, so callers can use the result without checking for null. Size 0 makes
// GfxSelectFont choose the scaled default.
GUI_TEXT_STYLE StyleOrDefault(const GUI_TEXT_STYLE* style) {
  if (style != nullptr) return *style;
  GUI_TEXT_STYLE standard;
  GfxSelectFont(0, 0, GuiGetThemeColor(THEME_COLOR_TEXT), &standard);
  return standard;
}

// The sum is formed in 64 bits and limited before it is narrowed, so a very long text piles up at
// the limit instead of wrapping round to negative positions. There is no lower limit.
int32_t MovePen(int64_t position, int64_t distance) {
  return static_cast<int32_t>(std::min(position + distance, kPenLimit));
}

// Calls visit(character, box) for everything that takes room, with the text's corner at 0, 0. Answers the text's size.
template <typename Visit>
GUI_SIZE LayOut(std::u16string_view text, const GUI_TEXT_STYLE& style, Visit visit) {
  const Font font(style);
  GUI_POINT pen = {};
  int32_t width = 0;
  for (const char16_t character : text) {
    // A line feed returns the pen to the left edge and moves it down by the font size plus the
    // style's line gap.
    if (character == u'\n') pen = {0, MovePen(pen.Y, int64_t{font.Size()} + style.LineGap)};
    const int32_t advance = font.Advance(character);
    // Characters without an advance are never visited, so no visitor sees them and they do not
    // widen the text.
    if (advance == 0) continue;
    // The box is never wider than the font size, because glyph cells are squares of that size; a
    // larger advance only adds space after the box.
    visit(character, GUI_RECT::At(pen.X, pen.Y, std::min(advance, font.Size()), font.Size()));
    pen.X = MovePen(pen.X, advance);
    width = std::max(width, pen.X);
  }
  // The last line adds its height only if the pen has left the line's start. With size 20, gap 4
  // and a line feed that has no advance, "A\nB" is 24 + 20 = 44 high, while "A\n" is 24 and an
  // empty text is 0.
  return {width, pen.Y + (pen.X != 0 ? font.Size() : 0)};
}

GUI_SIZE Measure(std::u16string_view text, const GUI_TEXT_STYLE& style) {
  return LayOut(text, style, [](char16_t, const GUI_RECT&) {});
}

// The colour's own alpha shows only under full coverage. At the edges a transparent target takes the coverage as its
// alpha, which lets text be drawn into a bitmap that is blended later.
void GfxDrawGlyph(const Canvas& canvas, GUI_POINT corner, const uint8_t* coverage, int32_t cell, GUI_COLOUR colour) {
  const GUI_RECT& area = canvas.Area();
  for (int32_t y = area.Top; y < area.Bottom; ++y) {
    // The canvas area may be only the visible part of the glyph, so reading starts as far into the
    // coverage as the clip cut off. With the corner at 10, 5, the area starting at 13, 7 and a
    // cell of 20, the first byte is 2 * 20 + 3 = 43. The area must lie inside the cell, or this
    // reads outside the coverage.
    const uint8_t* covered = coverage + ptrdiff_t{y - corner.Y} * cell + (area.Left - corner.X);
    for (GUI_COLOUR& pixel : canvas.Row(y)) {
      const uint8_t amount = *covered++;
      if (amount == 255) {
        pixel = colour;
      } else if (amount != 0) {
        pixel = WithAlpha(MixChannels(pixel, colour, amount), AlphaOf(pixel) != 0 ? AlphaOf(pixel) : amount);
      }
    }
  }
}

GUI_SIZE DrawPlain(const Canvas& canvas, GUI_POINT origin, std::u16string_view text, const GUI_TEXT_STYLE& style) {
  const Font font(style);
  return LayOut(text, style, [&](char16_t character, const GUI_RECT& box) {
    const GUI_POINT corner = {MovePen(origin.X, box.Left), MovePen(origin.Y, box.Top)};
    const Canvas visible = canvas.Within(GUI_RECT::At(corner.X, corner.Y, box.Width(), box.Height()));
    // Leaving the visitor skips only this glyph. The walk goes on, so the size returned is that of
    // the whole text, even when it is clipped away or the colour is 0.
    if (visible.IsEmpty() || style.Colour == 0) return;
    if (const uint8_t* coverage = font.Coverage(character)) {
      GfxDrawGlyph(visible, corner, coverage, font.Size(), style.Colour);
    }
  });
}

// The fill is stretched over the whole text and shows through the letters.
Result<GUI_SIZE> DrawFilled(GUI_BITMAP* target, GUI_POINT origin, std::u16string_view text, const GUI_TEXT_STYLE& style,
                            const GUI_RECT* clip) {
  // Needs a non-null style.Fill. The bitmaps below are made exactly as large as the text, so it is
  // measured first, and a text without width needs none.
  const GUI_SIZE size = Measure(text, style);
  if (size.Width == 0) return size;
  ScopedBitmap texture;
  ScopedBitmap letters;
  RETURN_IF_ERROR(GfxBitmapInit(&texture, size.Width, size.Height));
  RETURN_IF_ERROR(GfxBitmapInit(&letters, size.Width, size.Height));
  GfxStretchRect(&texture, style.Fill, texture.Bounds(), style.Fill->Bounds(), nullptr, GUI_BLIT_COPY);
  // The letters are drawn at 0, 0 into a bitmap of their own, where their coverage becomes alpha.
  // That alpha is then given to the stretched fill, and only the last blit, which blends into the
  // target, applies the origin and the clip.
  DrawPlain({&letters, nullptr}, {}, text, style);
  GfxBlit(&texture, &letters, 0, 0, 0, 0, 0, 0, GUI_BLIT_ALPHA_ONLY, nullptr);
  GfxBlit(target, &texture, origin.X, origin.Y, 0, 0, 0, 0, GUI_BLIT_BLEND, clip);
  return size;
}

struct LineBreak {
  size_t End;
  size_t Next;  // where the next line starts: after the blank or line feed, if the break is at one
};

// Japanese and Chinese break between any two characters, but a line does not start with one of these.
constexpr std::u16string_view kNoLineStart = u"。、，．：；！？）」』】〉》";

// Every line gets at least one character, however narrow the width.
LineBreak FindLineBreak(std::u16string_view text, const Font& font, int32_t width) {
  int64_t x = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == u'\n') return {i, i + 1};
    x += font.Advance(text[i]);
    // A line must stay narrower than the width, so reaching it exactly is already too much. With
    // advances of 20 and a width of 50, x is 60 at i = 2 and the line ends before that character,
    // at 40.
    if (x < width) continue;
    // The search includes the character that did not fit, so a blank just past the edge can still
    // be the break. The blank itself is dropped, since Next lies behind it.
    if (const size_t blank = text.rfind(u' ', i); blank != std::u16string_view::npos) return {blank, blank + 1};
    // If the character that did not fit may not start a line, the one before it moves down as
    // well. This needs i > 1, as otherwise nothing would be left on the line. At i = 0 the end is
    // 0 and the loop goes on, so a single character that is too wide still gets its line.
    const size_t end = i > 1 && kNoLineStart.find(text[i]) != std::u16string_view::npos ? i - 1 : i;
    if (end > 0) return {end, end};
  }
  return {text.size(), text.size()};
}

}  // namespace

EFI_STATUS GfxSelectFont(uintptr_t /*font*/, int32_t size, GUI_COLOUR colour, GUI_TEXT_STYLE* style) {
  if (style == nullptr) return EFI_INVALID_PARAMETER;
  *style = {.Colour = colour};
  // Only the default is scaled to the screen; a positive size is taken as real pixels. The result
  // is held to 1..kMaxTextSize, so 200 becomes 96 and a default that scales down to 0 becomes 1.
  // The style has already been reset here, even if attaching the font fails.
  return AttachFont(*style, std::clamp(size > 0 ? size : GfxScaleY(kDefaultTextSize), 1, kMaxTextSize));
}

EFI_STATUS GfxMeasureText(const char16_t* text, const GUI_TEXT_STYLE* style, GUI_SIZE* size) {
  if (size == nullptr) return EFI_INVALID_PARAMETER;
  *size = Measure(TextView(text), StyleOrDefault(style));
  return EFI_SUCCESS;
}

EFI_STATUS GfxMeasureTextById(TextRef text, const GUI_TEXT_STYLE* style, GUI_SIZE* size) {
  char16_t fetched[kFetchedTextCapacity];
  const bool found = GuiCopyString(text, fetched, kFetchedTextCapacity) > 0;
  // Measured even when nothing was fetched, so that the caller's size is written before
  // EFI_NOT_FOUND is returned.
  RETURN_IF_ERROR(GfxMeasureText(found ? fetched : nullptr, style, size));
  return found ? EFI_SUCCESS : EFI_NOT_FOUND;
}

GUI_SIZE TextSize(TextRef text, const GUI_TEXT_STYLE* style) {
  GUI_SIZE size = {};
  GfxMeasureTextById(text, style, &size);
  return size;
}

namespace {

// The letters' box leaves out the blanks at either end, which take room but show nothing.
GUI_RECT LettersBox(std::u16string_view text, const GUI_TEXT_STYLE& style, GUI_POINT origin) {
  // Stays all zero if the text holds nothing but blanks. The first letter replaces it instead of
  // being joined to it, or the box would stretch to the screen's corner.
  GUI_RECT letters = {};
  LayOut(text, style, [&](char16_t character, const GUI_RECT& box) {
    if (character == u' ' || character == u'\u3000') return;
    const GUI_RECT placed = box.Offset(origin.X, origin.Y);
    letters = letters.HasArea() ? letters.Union(placed) : placed;
  });
  return letters;
}

EFI_STATUS DrawAndReport(GUI_BITMAP* target, int32_t x, int32_t y, const char16_t* text, const GUI_TEXT_STYLE* style,
                         const GUI_RECT* clip, const GUI_RECT* visible) {
  // Unlike measuring, drawing refuses a null text.
  if (target == nullptr || text == nullptr) return EFI_INVALID_PARAMETER;
  const GUI_TEXT_STYLE used = StyleOrDefault(style);
  const Canvas canvas(target, clip);
  const GUI_SIZE size =
      used.Fill != nullptr ? TRY(DrawFilled(target, {x, y}, text, used, clip)) : DrawPlain(canvas, {x, y}, text, used);

  const GUI_RECT box = GUI_RECT::At(x, y, size.Width, size.Height);
  // A window that is not shown may still paint, but nobody can read what it writes.
  const bool seen = visible == nullptr || visible->HasArea();
  // Only text that can matter to a reader is reported: drawn into the back buffer, with a colour,
  // touching the clipped area, in a window with a visible part. A failed fill has returned before
  // this point.
  if (target == WndBackBuffer() && used.Colour != 0 && box.Overlaps(canvas.Area()) && seen) {
    const GUI_RECT letters = LettersBox(text, used, {x, y});
    // With a visible part given, the clip of the repaint is left out on purpose: a repaint of a
    // small strip does not mean that the text is cut off. Without one, the clipped canvas is the
    // best answer.
    const GUI_RECT seen = visible != nullptr ? visible->Intersection(target->Bounds()) : canvas.Area();
    DebugTextPlaced(text, TextPlace{.Box = {box.Left, box.Top, box.Right, box.Bottom},
                                    .Letters = {letters.Left, letters.Top, letters.Right, letters.Bottom},
                                    .Visible = {seen.Left, seen.Top, seen.Right, seen.Bottom},
                                    .Colour = used.Fill == nullptr ? used.Colour | 0xFF000000 : 0});
  }
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS GfxDrawText(GUI_BITMAP* target, int32_t x, int32_t y, const char16_t* text, const GUI_TEXT_STYLE* style,
                       const GUI_RECT* clip) {
  return DrawAndReport(target, x, y, text, style, clip, nullptr);
}

EFI_STATUS GfxDrawTextById(GUI_BITMAP* target, int32_t x, int32_t y, TextRef text, const GUI_TEXT_STYLE* style,
                           const GUI_RECT* clip) {
  return GfxDrawTextByIdWithin(target, x, y, text, style, clip, nullptr);
}

EFI_STATUS GfxDrawTextWithin(GUI_BITMAP* target, int32_t x, int32_t y, const char16_t* text,
                             const GUI_TEXT_STYLE* style, const GUI_RECT* clip, const GUI_RECT* visible) {
  return DrawAndReport(target, x, y, text, style, clip, visible);
}

EFI_STATUS GfxDrawTextByIdWithin(GUI_BITMAP* target, int32_t x, int32_t y, TextRef text, const GUI_TEXT_STYLE* style,
                                 const GUI_RECT* clip, const GUI_RECT* visible) {
  char16_t fetched[kFetchedTextCapacity];
  if (GuiCopyString(text, fetched, kFetchedTextCapacity) <= 0) return EFI_NOT_FOUND;
  return DrawAndReport(target, x, y, fetched, style, clip, visible);
}

int32_t GuiCopyString(TextRef text, char16_t* buffer, int32_t size) {
  if (buffer == nullptr || size <= 0) return 0;
  if (!text.IsPointer()) {
    // Terminated first, so that a lookup that writes nothing leaves an empty text and not the
    // buffer's old content.
    buffer[0] = 0;
    return static_cast<int32_t>(GuiGetString(text.Id(), buffer, size));
  }
  const size_t length = StrCopy(std::span(buffer, size), BoundedView(text.Pointer(), std::max(size - 2, 0)));
  // An empty text is still a text.
  return std::max(static_cast<int32_t>(length), 1);
}

void UtilWrapText(char16_t* text, size_t capacity, int32_t width, const GUI_TEXT_STYLE* style) {
  const GUI_TEXT_STYLE used = StyleOrDefault(style);
  if (text == nullptr || capacity == 0 || Measure(text, used).Width < width) return;
  // The wrapped text is written over its own source and may grow, so the lines are read from a
  // copy. If there is no memory for it, the text stays unwrapped.
  const PoolPtr<char16_t> original = StrDuplicate(text);
  if (!original) return;

  const Font font(used);
  size_t length = 0;
  for (std::u16string_view rest = original.Get();;) {
    const LineBreak line = FindLineBreak(rest, font, width);
    length += StrCopy(std::span(text, capacity).subspan(length), rest.substr(0, line.End));
    // Stops after the last line, or when only the terminator still fits. Otherwise the line feed
    // takes the terminator's place and the next pass copies on behind it. After a break at the
    // very end, that pass copies an empty rest, which ends the text again.
    if (line.End == rest.size() || length + 1 == capacity) return;
    text[length++] = u'\n';
    rest.remove_prefix(line.Next);
  }
}
