// The pieces of a path of pages, as the advanced screen and the option search show it.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

// On the advanced screen; both plus the depth.
inline constexpr uint32_t GUI_WND_CRUMB = 0x73219000;
inline constexpr uint32_t GUI_WND_CRUMB_SEPARATOR = 0x73219200;

constexpr int32_t CrumbDepth(uint32_t id) { return static_cast<int32_t>(id & 0xFFF); }
constexpr bool IsCrumbId(uint32_t id) { return id - CrumbDepth(id) == GUI_WND_CRUMB; }

// Both put their window at *next and move that on behind it. An index that names no page gets no button.
GUI_WINDOW* CreateCrumbButton(uint32_t id, GUI_WINDOW* parent, GUI_POINT* next, uint32_t pageIndex);
GUI_WINDOW* CreateCrumbSeparator(uint32_t id, GUI_WINDOW* parent, GUI_POINT* next);
