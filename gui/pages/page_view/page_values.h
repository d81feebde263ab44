// What the page view remembers of the engine's controls, in forms that outlive its rows.
#pragma once

#include <cstdint>
#include <span>

#include "protocol/setup_engine.h"

// Names a question by its storage, its prompt and its page. 0 is none.
using FOCUS_KEY = uint64_t;
FOCUS_KEY ControlFocusKey(const ENGINE_CONTROL_OBJECT* control);

// Changes when any of the controls changes its value or its condition. 0 for no list, or when memory is short.
uint32_t PageValuesChecksum(const ENGINE_ITEM_LIST* items);

// Null when the engine has no tabs.
ENGINE_TAB_LIST* EngineTabList();
// As many of its entries as the screen shows.
std::span<const ENGINE_TAB_ENTRY> EngineTabs();
