// Quick access: setup questions that the dashboard offers directly, in a panel whose order the user chooses, and in
// popups behind its readings. The lists hold form keys.
#pragma once

#include <span>

#include "record/gui_window.h"
#include "record/ui_settings.h"

// To the panel or the popup: make the question controls anew.
inline constexpr uint32_t GUI_MSG_QUICK_ACCESS_REBUILD = 0x16000;

// Without the terminators. The first is the order in the settings record.
std::span<const uint32_t> QuickAccessOrder();
std::span<const uint32_t> DefaultQuickAccessOrder();
void StoreQuickAccessOrder(std::span<const uint32_t> keys);
void ResetQuickAccessOrder();

// Both are modal. A group's key is that of the reading which it belongs to.
void OpenQuickAccessPopup(uint32_t groupKey);
void OpenQuickAccessOrder(GUI_WINDOW* panel);
