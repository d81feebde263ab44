// The drop-down list: a list box that shows only its selected item, and opens a popup to choose from. It answers the
// list messages that concern items, selection and looks, and reports GUI_MSG_LIST_SELECTION_NOTICE as a list does.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

enum GUI_DROP_DOWN_WINDOW : uint32_t {
  GUI_WND_DROP_DOWN_FIELD = 0x2000002,
  GUI_WND_DROP_DOWN_ARROW = 0x2000003,
  GUI_WND_DROP_DOWN_POPUP = 0x2000004,
  GUI_WND_LABELED_DROP_DOWN_LIST = 0xA100,
};

enum GUI_DROP_DOWN_MESSAGE : uint32_t {
  // To the parent, while the popup is open: P1 id, P2 the typed text. Answer 0 with an item's index in Out to show it.
  GUI_MSG_OWNER_FIND_TEXT = 544,
  GUI_MSG_DROPDOWN_SET_OPEN = 2176,  // P1 open
  GUI_MSG_DROPDOWN_TOGGLE = 2177,
  GUI_MSG_DROPDOWN_SET_EDITABLE = 2178,  // P1 editable, which also opens it; P2 a text to start from
  GUI_MSG_DROPDOWN_FORWARD_KEYS = 2179,  // P1 the parent hears of Enter and Esc
};

// A height of 0 is the default; a selection of -1 is none.
GUI_WINDOW* CtlCreateDropDown(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                              const TextRef* items, int32_t count, int32_t selected, bool editable);
// The narrowest drop-down whose field shows a text of this width whole, beside the narrowest arrow.
int32_t CtlDropDownWidthFor(int32_t textWidth);

// A caption with a drop-down at its right, to which it passes the list messages. Its value word is the selection, so
// the parent gets GUI_MSG_NOTIFY_SELECTION.
GUI_WINDOW* CtlCreateLabeledDropDown(uint32_t id, GUI_WINDOW* parent, TextRef caption, int32_t x, int32_t y,
                                     int32_t width, int32_t minFieldWidth, const TextRef* items, int32_t count,
                                     int32_t selected);
