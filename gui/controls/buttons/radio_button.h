// A check box that the user can only switch on.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

inline constexpr uint32_t GUI_MSG_RADIO_SET_ICON_SIZE = 2243;  // P1, P2; a group passes it on to its items

inline constexpr int32_t kRadioCaptionGap = 8;  // design pixels behind the icon

GUI_WINDOW* CtlCreateRadioButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                 TextRef caption, bool checked);
// The size at which the button draws this image.
GUI_SIZE RadioIconSize(GUI_WINDOW& button, GUI_BITMAP* icon);
