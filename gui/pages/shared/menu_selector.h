// GUI_CLASS_MODE_SELECTOR_TILE: the row of underlined captions that themes from 31 on show in place of the easy
// screen's top row and of the advanced screen's menu tabs. It lays itself out when the loop is next idle.
#pragma once

#include <cstdint>
#include <span>

#include "record/gui_window.h"

enum GUI_SELECTOR_MESSAGE : uint32_t {
  GUI_MSG_SELECTOR_ADD_ITEM = 2327,  // P1 id or GUI_SELECTOR_SEPARATOR, P2 image, P3 caption, P4 checked
  GUI_MSG_SELECTOR_LAYOUT = 2328,
};
inline constexpr uint32_t GUI_SELECTOR_SEPARATOR = 0xFFFF0000;

inline constexpr uint32_t GUI_WND_MENU_TAB = 0xA100C000;  // plus the tab's index
inline constexpr uint32_t GUI_WND_ADV_MENU_SELECTOR = 0xA100CD00;

// The top row of both screens, in design pixels.
inline constexpr GUI_RECT kMenuRowRect = {40, 108, 1880, 200};

GUI_WINDOW* CreateSelectorButton(uint32_t id, GUI_WINDOW* selector, TextRef caption, uint32_t keyImage, bool checked);

// Replaces the one that exists. `titles` are the engine's string ids of its tabs.
void CreateAdvMenuSelector(GUI_WINDOW* screen, std::span<const uint16_t> titles, uint32_t current);
