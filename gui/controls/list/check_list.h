// A list box with a mark in front of each item, which shows LIST_ITEM_CHECKED.
#pragma once

#include <cstdint>

#include "gui/controls/list/list_box.h"
#include "record/gui_window.h"

GUI_WINDOW* CtlCreateCheckList(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                               const TextRef* items, int32_t count, const uint64_t* flags);
void ListDrawCheckItem(GUI_PAINT_CONTEXT* context, const GUI_RECT* row, GUI_WORD item, int32_t index);
