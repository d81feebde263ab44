// A full-screen page with a strip of tabs, previous and next arrows and side windows. A derived class supplies the
// captions, paints the content, and handles clicks on the tabs.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

enum GUI_TAB_PAGE_PART : uint32_t {
  GUI_WND_TAB_BASE = 0x39500000,
  GUI_WND_TAB_NEXT = 0x39500100,
  GUI_WND_TAB_PREV = 0x39500101,
  GUI_WND_TAB_SIDE_BASE = 0x39500200,
};

enum GUI_TAB_MESSAGE : uint32_t {
  GUI_MSG_TAB_SELECT = 2560,
  GUI_MSG_TAB_GET_CURRENT = 2564,
  // For the derived class to answer.
  GUI_MSG_TAB_BODY_CLASS = 2561,  // the class of the side windows, if it is not GUI_CLASS_TAB_BODY
  GUI_MSG_TAB_TITLE = 2562,       // P1 tab; answer a TextRef
  GUI_MSG_TAB_PAINT_BODY = 2563,  // P1 id of the side window, P2 its GUI_PAINT_CONTEXT
};

// To be filled in by the time GUI_MSG_CREATE reaches this class.
struct TAB_PAGE_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_TAB_PAGE;

  int32_t SideCount = 0;
  int32_t TabCount = 0;
  int32_t Current = 0;
};

enum TAB_METRIC : uint32_t { TAB_METRIC_STRIP = 0, TAB_METRIC_BODY = 1, TAB_METRIC_SIDE = 2, TAB_METRIC_COUNT = 3 };

// In design pixels, for the current theme.
const GUI_BOX& CtlTabMetrics(TAB_METRIC index);
