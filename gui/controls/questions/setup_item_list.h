// A list box whose items are QUESTION_KEYs and whose visible rows are question controls. It answers GUI_STATUS_REFUSED
// to a question that cannot be shown or changed.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

// Plus the item's index. A row exists only while its item is in view.
inline constexpr uint32_t GUI_WND_SETUP_ITEM_ROW_BASE = 0x99880000;

GUI_WINDOW* CtlCreateSetupItemList(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width,
                                   int32_t height);
