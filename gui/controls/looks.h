// A control's looks as a constant table, and the same looks read back for painting.
//
//   constexpr StateLook kLooks[] = {
//       {.State = GUI_STATE_ALL, .Text = THEME_COLOR_TEXT, .Image = THEME_IMAGE_BUTTON},
//       {.State = GUI_STATE_HOVER, .Text = GUI_COLOUR_WHITE},
//   };
//   ApplyLooks(button, kLooks);
#pragma once

#include <cstdint>
#include <span>

#include "record/gui_window.h"
#include "record/theme_ids.h"

// A colour of the theme, a literal colour, or none.
class Ink {
 public:
  constexpr Ink() = default;
  constexpr Ink(THEME_COLOR index) : kind_(Kind::Themed), value_(index) {}
  constexpr Ink(GUI_COLOUR colour) : kind_(Kind::Literal), value_(colour) {}

  constexpr explicit operator bool() const { return kind_ != Kind::None; }
  GUI_COLOUR Colour() const;

 private:
  enum class Kind : uint8_t { None, Themed, Literal };
  Kind kind_ = Kind::None;
  uint32_t value_ = 0;
};

// What a row leaves out stays as it is.
struct StateLook {
  GUI_STATE State;
  Ink Text{};
  uint32_t Image = 0;  // Image and Fill make up the background
  Ink Fill{};
  uint32_t Icon = 0;
  Ink Border{};
  uint32_t Thickness = 0;
};

// Later rows override earlier ones. A null window is ignored.
void ApplyLooks(GUI_WINDOW* window, std::span<const StateLook> looks);
inline void ApplyLook(GUI_WINDOW* window, const StateLook& look) { ApplyLooks(window, {&look, 1}); }

// A copy of the style entries of one state.
struct Look {
  GUI_COLOUR Text;
  GUI_STYLE_ENTRY Background;
  GUI_STYLE_ENTRY Icon;
  GUI_STYLE_ENTRY Border;
  bool HasBorder;

  int32_t BorderThickness() const { return static_cast<uint8_t>(Border.Variant); }
};
Look LookOf(const GUI_STYLE_SLOT& slot);
// Of the slot that the window answers GUI_MSG_GET_STATE_STYLE with.
Look CurrentLook(GUI_WINDOW& window);

// Zero for a missing image.
GUI_SIZE ImageSize(ImageRef image);
// Taking the image's pixels as design pixels, with one factor for both sides (the screen's smaller one), so that a
// picture keeps its shape on a screen of another aspect.
GUI_SIZE ScaledImageSize(ImageRef image);
// Each side by its own factor, for skins that are stretched to fill a layout's box.
GUI_SIZE ScaledSkinSize(ImageRef image);
// An icon keeps its own size in a window that holds it. Where a smaller screen has made the window too small, it is
// drawn at the screen's scale, as the layout around it is, and smaller still, in its own shape, where even that does
// not fit: never cut off, and never larger than the window.
GUI_SIZE IconSizeWithin(const GUI_BITMAP& icon, GUI_SIZE room);
// Draws the icon at that size, smoothly where it is smaller than its own, and answers the size.
GUI_SIZE DrawIconWithin(GUI_PAINT_CONTEXT* context, const GUI_BITMAP& icon, GUI_RECT room);

// Unlike GfxDrawSkinBorder this draws nothing for a thickness of 0.
void DrawBorderFrames(GUI_PAINT_CONTEXT* context, const Look& look, const GUI_RECT& rect);
// The border as a bar along the bottom of the rectangle.
void DrawBorderUnderline(GUI_PAINT_CONTEXT* context, const Look& look, const GUI_RECT& rect);
