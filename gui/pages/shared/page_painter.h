// A paint context with shorthands for placing text, for the windows that draw their own charts and tables.
#pragma once

#include <algorithm>
#include <cstdint>

#include "gui/controls/alignment.h"
#include "gui/controls/looks.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/paint.h"
#include "lib/print.h"

// Small print shrinks with the screen, and below the body text's size on the smallest screen offered (800 x 600) its
// glyphs no longer read. The charts and tables that write small print keep it at least that large, in screen pixels.
inline constexpr int32_t kSmallestScreenHeight = 600;
inline constexpr int32_t kSmallestReadableText = kDefaultTextSize * kSmallestScreenHeight / kDesignHeight;
inline int32_t ReadableTextSize(int32_t designSize) { return std::max(GfxScaleY(designSize), kSmallestReadableText); }

class PagePainter {
 public:
  explicit PagePainter(const GUI_MESSAGE& paint) : visible_(WndBeginPaint(&paint, &context_)) {}
  PagePainter(const PagePainter&) = delete;
  PagePainter& operator=(const PagePainter&) = delete;

  // False when nothing of the window is to be painted.
  explicit operator bool() const { return visible_; }
  GUI_PAINT_CONTEXT* Context() { return &context_; }

  void SetFont(int32_t designSize, Ink ink) { GfxSetTextStyle(&context_, 0, GfxScaleY(designSize), ink.Colour()); }
  // No smaller than kSmallestReadableText.
  void SetReadableFont(int32_t designSize, Ink ink) {
    GfxSetTextStyle(&context_, 0, ReadableTextSize(designSize), ink.Colour());
  }
  GUI_SIZE Measure(TextRef text) const { return TextSize(text, &context_.TextStyle); }

  // The alignment says which part of the text lies at x.
  void Write(int32_t x, int32_t y, TextRef text, GUI_ALIGN alignment = GUI_ALIGN_LEFT) {
    if (alignment != GUI_ALIGN_LEFT) x -= Measure(text).Width / (alignment == GUI_ALIGN_CENTER ? 2 : 1);
    WndDrawTextById(&context_, x, y, text);
  }

  // Centred on the cell's height.
  void WriteIn(const GUI_RECT& cell, TextRef text, GUI_ALIGN alignment = GUI_ALIGN_LEFT) {
    const int32_t x = alignment == GUI_ALIGN_LEFT    ? cell.Left
                      : alignment == GUI_ALIGN_RIGHT ? cell.Right
                                                     : cell.Centre().X;
    Write(x, cell.Top + (cell.Height() - Measure(text).Height) / 2, text, alignment);
  }

  void Fill(const GUI_RECT& rect, Ink ink) { WndFillRect(&context_, rect, ink.Colour()); }
  void Rule(int32_t left, int32_t right, int32_t y, Ink ink) { Fill({left, y, right, y + 1}, ink); }

 private:
  GUI_PAINT_CONTEXT context_ = {};
  bool visible_;
};

// A short formatted text that lasts to the end of the expression: painter.Write(x, y, Formatted(u"%d", n)).
class Formatted {
 public:
  template <typename... Arguments>
  explicit Formatted(std::u16string_view format, const Arguments&... arguments) {
    Print(text_, format, arguments...);
  }

  operator TextRef() const { return text_; }  // NOLINT(google-explicit-constructor)

 private:
  char16_t text_[128];
};
