// A paint context that draws texts and theme images in one call each.
//
//   if (Painter painter(message); painter) painter.Text(8, 8, u"Hello", THEME_COLOR_TEXT);
#pragma once

#include "gui/controls/looks.h"
#include "gui/engine/image/images.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/paint.h"
#include "record/gui_window.h"
#include "record/theme_ids.h"

class Painter : public GUI_PAINT_CONTEXT {
 public:
  // Starts with the default font size.
  explicit Painter(const GUI_MESSAGE& message) : GUI_PAINT_CONTEXT{}, visible_(WndBeginPaint(&message, this)) {
    if (visible_) SetFont(kDefaultTextSize);
  }
  // False when nothing of the window is to be painted.
  explicit operator bool() const { return visible_; }

  void SetFont(int32_t designSize) { GfxSetTextSize(this, GfxScaleY(designSize)); }
  int32_t LineHeight() const { return static_cast<int32_t>(TextStyle.Size); }
  GUI_SIZE Measure(TextRef text) const { return TextSize(text, &TextStyle); }

  void Text(int32_t x, int32_t y, TextRef text, Ink ink) {
    GfxSetTextColour(this, ink.Colour());
    WndDrawTextById(this, x, y, text);
  }
  void CentredText(const GUI_RECT& area, TextRef text, Ink ink) {
    const GUI_SIZE size = Measure(text);
    Text(area.Left + (area.Width() - size.Width) / 2, area.Top + (area.Height() - size.Height) / 2, text, ink);
  }

  // A missing image draws nothing.
  void Image(uint32_t id, const GUI_RECT& rect) {
    if (const GUI_BITMAP* image = GfxFindImage(id))
      WndStretchBitmap(this, image, rect.Left, rect.Top, rect.Width(), rect.Height(), GUI_BLIT_BLEND);
  }
  // At its scaled size.
  void Image(uint32_t id, int32_t x, int32_t y) {
    const GUI_SIZE size = ScaledImageSize(id);
    Image(id, GUI_RECT::At(x, y, size.Width, size.Height));
  }

 private:
  bool visible_;
};
