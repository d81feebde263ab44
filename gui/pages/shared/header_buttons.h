// The help, capture, search and language buttons that themes from 31 on show in the desktop's header.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

// `image` is followed by its focused, hovered and disabled forms.
GUI_WINDOW* CreateHeaderIconButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                   uint32_t image);

// Replaces any that exist. Does nothing with an older theme.
void CreateHeaderButtons(GUI_WINDOW* desktop);
// Help, search and language work only on the two main screens.
void UpdateHeaderButtons(GUI_WINDOW* desktop);

// Such as "EN" or, for Chinese, the part that tells the scripts apart. Good until the next call.
const char16_t* GetLanguageLabel();
