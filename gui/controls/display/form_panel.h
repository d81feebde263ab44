// A caption over labelled child windows. It grows with each row, and hands the rows' notifications to its parent.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

enum GUI_FORM_PANEL_MESSAGE : uint32_t {
  GUI_MSG_FORM_ADD_ROW = 2305,           // P1 label, P2 a child of the panel; at most 32
  GUI_MSG_FORM_SET_COLORS = 2306,        // P1, P2 the ends of a gradient; 0 is the theme's
  GUI_MSG_FORM_SET_CAPTION_FONT = 2307,  // P1 size, P2 colour
};

enum FORM_PANEL_LAYOUT : uint32_t {
  FORM_LAYOUT_LABELS_LEFT = 0,   // the children start at `labelWidth`
  FORM_LAYOUT_SIDE_BY_SIDE = 1,  // with their labels above them
  FORM_LAYOUT_STACKED = 2,       // likewise, and as wide as the panel
};

GUI_WINDOW* CtlCreateFormPanel(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                               int32_t labelWidth, TextRef caption, uint32_t layout);
