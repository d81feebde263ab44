// The dialog that asks for one item of a list.
#pragma once

#include <cstdint>

#include "record/gui_graphics.h"

inline constexpr uint32_t GUI_WND_LIST_POPUP = 0x8080;

// Returns the chosen index, or -1. The footer may be missing.
int32_t CtlSelectFromList(TextRef title, const TextRef* items, int32_t count, int32_t initial, TextRef footer);
