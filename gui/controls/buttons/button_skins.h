// Styles an image button for whichever theme is loaded. A null button is ignored.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

void CtlApplyButtonSkin(GUI_WINDOW* button);
// One stretched background for every state, with the text colours that the theme puts on it.
void CtlSetButtonSkinImage(GUI_WINDOW* button, uint32_t imageId);
