// A caption over a grid of radio buttons, exactly one of which is on. The value word is its index, the data word the
// number of items. GUI_MSG_LIST_SET_SELECTION selects, and icon and text styles go on to the items.
#pragma once

#include <cstdint>

#include "gui/controls/buttons/radio_button.h"
#include "record/gui_window.h"

inline constexpr uint32_t GUI_WND_RADIO_ITEM_BASE = 0xA000;

enum GUI_RADIO_GROUP_MESSAGE : uint32_t {
  GUI_MSG_RADIO_SET_ITEM_ICON = 2240,  // P1 index, or beyond the last for all; P2 state, P3 image
  GUI_MSG_RADIO_LAYOUT = 2241,
  GUI_MSG_RADIO_SET_FOCUS_SELECTS = 2242,
};

GUI_WINDOW* CtlCreateRadioGroup(uint32_t id, GUI_WINDOW* parent, TextRef caption, int32_t x, int32_t y, int32_t width,
                                int32_t height, const TextRef* items, int32_t count, int32_t selected);
