// The typeface at every size from 1 to 96 pixels. Glyphs are scaled from the font packages when they are first needed,
// and kept until the fonts are released.
#pragma once

#include <cstdint>

#include "record/gui_graphics.h"
#include "record/image_resource.h"
#include "uefi/base.h"

// The packages have been checked and stay valid until GfxReleaseFonts. The second font, which may be null, is a larger
// cut for headings. On screens that are not wide, text is condensed to three quarters, much as the layouts are.
EFI_STATUS GfxSetUpFonts(const FONT_PACKAGE& base, const FONT_PACKAGE* second, bool wideScreen);
void GfxReleaseFonts();

// Gives the style the font of that size. The style stays usable when the fonts are released and set up again.
EFI_STATUS AttachFont(GUI_TEXT_STYLE& style, int32_t size);

// The font of a text style. One without a font has no size and no glyphs.
class Font {
 public:
  explicit Font(const GUI_TEXT_STYLE& style);

  // The side of a glyph's cell, and so the height of a line.
  int32_t Size() const { return size_; }

  // How far the character moves the pen; 0 for one that is not drawn, except the blank.
  int32_t Advance(char16_t character) const;

  // Size() x Size() bytes, or null when there is nothing to draw.
  const uint8_t* Coverage(char16_t character) const;

 private:
  int32_t GlyphAdvance(char16_t character) const;

  int32_t size_ = 0;
};
