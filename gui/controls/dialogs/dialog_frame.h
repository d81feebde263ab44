// The framed look that themes below 21 give a dialog.
#pragma once

#include "record/gui_window.h"

// What the frame leaves of a dialog's client rectangle.
GUI_RECT DialogFrameInterior(const GUI_RECT& client);
GUI_RECT DialogFrameCloseButton(const GUI_RECT& client);
// With the dialog's title on it.
void DialogDrawFrame(const GUI_MESSAGE& paint);
