// The small pictures on menu tabs and hot-key buttons.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

// What the tab with this engine title shows; 0 for a title without a picture.
uint32_t TabKeyImage(uint32_t titleId);
// The favorites page goes by another name, and picture, on some boards.
uint32_t FavoritesKeyImage();

// Puts the key image beside an image button's caption, and its lit twin in its place under the pointer and the focus.
// An image of 0, or a null button, is ignored.
void SetButtonKeyGlyph(GUI_WINDOW* button, uint32_t keyImage);
// The same for a menu tab, which only lights up under the pointer and prefers the theme's selected glyph for that.
void SetTabKeyGlyph(GUI_WINDOW* tab, uint32_t keyImage);
