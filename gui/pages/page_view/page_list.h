// GUI_CLASS_PAGE_LIST shows a page of the setup engine as a list of question rows. The advanced screen's list follows
// the engine's current page and keeps the way back; the option search derives its list of hits from it.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

inline constexpr uint32_t GUI_WND_PAGE_SCROLL_BAR = 0xA100CC00;
inline constexpr uint32_t GUI_WND_SEARCH_RESULTS = 0x14533000;

// The engine's current page while the option search shows questions of many pages.
inline constexpr uint32_t kNoEnginePage = 9999;

enum GUI_PAGE_LIST_MESSAGE : uint32_t {
  GUI_MSG_PAGE_BACK_TO = 0x1C200,       // P1 id of the crumb
  GUI_MSG_PAGE_HISTORY_PUSH = 0x20C00,  // P1 new page, P2 old page
  GUI_MSG_PAGE_GO_FAVORITES = 0x20C01,
  GUI_MSG_PAGE_REBUILD = 0x20C02,     // P1 ENGINE_PAGE_OBJECT to show from now on, or 0
  GUI_MSG_PAGE_GO_TO_PATH = 0x20C03,  // P1 uint16_t pages from the current one's parent up, P2 count, P3 FOCUS_KEY
  // To every window, before the ENGINE_CONTROL_OBJECT in P1 is freed. Whoever points at it must let go at once.
  GUI_MSG_CONTROL_RELEASED = 0x20C10,
};

// Moves a list and lays it out for the current resolution. It has no rows until it is next rebuilt.
void PlacePageList(GUI_WINDOW& list, const GUI_BOX& box);

// Does nothing when the engine has no favorites page, or when that is already on the screen.
void GoToFavoritesPage();
