// The framed look that themes below 21 give a dialog.
#pragma once

#include "record/gui_window.h"

// What the frame leaves of a dialog's client rectangle.
GUI_RECT DialogFrameInterior(const GUI_RECT& client);
GUI_RECT DialogFrameCloseButton(const GUI_RECT& client);
// How wide the interior must be for the title to keep clear of the close button, which lies over its right end.
int32_t DialogFrameTitleWidth(const GUI_WINDOW& dialog);
// With the dialog's title on it.
void DialogDrawFrame(const GUI_MESSAGE& paint);
