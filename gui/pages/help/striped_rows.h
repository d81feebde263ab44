// The alternating rows of the help and credits windows. Their palette is kept in the window's style words, where a
// theme can replace it: the normal state's are those of odd rows, the pressed state's those of even rows and of the
// rules.
#pragma once

#include "gui/controls/looks.h"

// `plain` fills all rows when the theme has no stripes.
void SetStripePalette(GUI_WINDOW& window, Ink plain);
void PaintStripe(GUI_PAINT_CONTEXT* context, const GUI_RECT& rect, int32_t row);
