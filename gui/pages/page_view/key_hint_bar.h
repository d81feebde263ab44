// GUI_CLASS_KEY_HINT_BAR: column headings above the page list, on the one page for which the engine supplies them.
// While it exists, the rows' last columns move left to line up under it.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

inline constexpr uint32_t GUI_WND_KEY_HINT_ROW = 0xA100C901;

void CreateKeyHintBar(GUI_WINDOW* screen, const GUI_BOX& box);
bool HasKeyHintBar();
void RemoveKeyHintBar();
