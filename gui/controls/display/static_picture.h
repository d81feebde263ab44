// A stretched image that tells its parent when the pointer enters and leaves it.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

// A width or height of 0 is the image's, scaled. A bitmap must outlive the window.
GUI_WINDOW* CtlCreateStaticPicture(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                   ImageRef image);
