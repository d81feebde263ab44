// GUI_CLASS_OPTION_SEARCH, the page that finds questions by words of their prompts and lets the user edit the hits in
// place. It is created once and then only hidden; here is what it and its three kinds of children say to each other.
#pragma once

#include <cstdint>

// The list of hits is GUI_WND_SEARCH_RESULTS.
enum GUI_SEARCH_WINDOW_ID : uint32_t {
  GUI_WND_SEARCH_TITLE = 0x14530100,
  GUI_WND_SEARCH_PATH_HEADING = 0x14530101,
  GUI_WND_SEARCH_HELP_HEADING = 0x14530102,
  GUI_WND_SEARCH_USAGE_HEADING = 0x14530103,
  GUI_WND_SEARCH_EDIT = 0x14531000,
  GUI_WND_SEARCH_HIT_COUNT = 0x14531001,
  // Its buttons count from the same id. It reports a click with the word's index in the low half of P2 and, for the
  // word's cross, GUI_CLICKED_CHECK_GLYPH in the high half.
  GUI_WND_SEARCH_HISTORY = 0x14532000,
  GUI_WND_SEARCH_PATH = 0x14534000,
  GUI_WND_SEARCH_CRUMB = 0x14534100,  // these two plus the number of steps up from the hit's page
  GUI_WND_SEARCH_CRUMB_SEPARATOR = 0x14534200,
  GUI_WND_SEARCH_HELP = 0x14535000,
  GUI_WND_SEARCH_USAGE = 0x14535001,
};

// The row of remembered words and the path bar also take GUI_MSG_LIST_CLEAR and GUI_MSG_LIST_ADD_ITEM.
enum GUI_SEARCH_MESSAGE : uint32_t {
  GUI_MSG_SEARCH_HIT_FOCUSED = 0x863,  // to the page: P1 index of the hit. To the path bar: P1 its control
  GUI_MSG_SEARCH_PATH_GO = 0x20C04,    // the path bar makes its path the advanced screen's history
};
