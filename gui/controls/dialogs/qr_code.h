// A text as a QR code, two pixels to the module, on a white margin.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

inline constexpr uint32_t GUI_MSG_QR_FILL = 645;  // paints the whole symbol in the colour P1

// The caller moves the window into place. For an empty text there is none, and `size`, which may be null, is left
// alone. A text too long to encode gives just the margin.
GUI_WINDOW* CreateQrCodeWindow(uint32_t id, GUI_WINDOW* parent, const char* text, GUI_SIZE* size);
