// The logo and the mode title, for whoever paints a screen's header.
#pragma once

#include "record/gui_graphics.h"

struct GUI_PAINT_CONTEXT;

void GfxDrawHeaderImage(GUI_PAINT_CONTEXT* context);
// Draws only while the advanced-mode screen is visible.
void DrawAdvancedModeTitle(GUI_PAINT_CONTEXT* context);
void GfxDrawModeTitleById(GUI_PAINT_CONTEXT* context, TextRef title);
