// Looks. Each distinct one is kept once in a shared table, and a window holds four indexes into it for each state.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

// The index of this look, which is good until shut-down. 0, the empty look, when the table cannot grow.
uint16_t GfxInternStyle(GUI_BITMAP* image, GUI_COLOUR colour, uint32_t variant = 0);
// The empty look for an unknown index. The entry may move when a new look is interned.
const GUI_STYLE_ENTRY* GuiGetStyleEntry(uint16_t index);

// Disabled, else pressed, selected, focused, hovered, normal.
GUI_STATE WndCurrentState(const GUI_WINDOW* window);
GUI_STYLE_SLOT* GuiGetStateStyleSlot(GUI_WINDOW* window, uint32_t state);
// Words of GUI_STYLE_KEEP are left as they are.
EFI_STATUS WndSetStateStyle(GUI_WINDOW* window, uint32_t state, const GUI_STYLE_SLOT* words);

// P2 of the GUI_MSG_SET_STATE_ messages when a look is to be set whole, such as one with a bitmap that has no id.
constexpr uint64_t StyleIndexWord(uint16_t index) { return uint64_t{index} << 32; }

// These send the GUI_MSG_SET_STATE_ messages. They take an image id or a colour, a StyleIndexWord, or 0 for nothing.
// A null window is ignored.
void WndSetStateImage(GUI_WINDOW* window, uint32_t state, uint64_t image, uint32_t variant = 0);
void WndSetStateIcon(GUI_WINDOW* window, uint32_t state, uint64_t image, uint32_t variant = 0);
void WndSetStateTextColor(GUI_WINDOW* window, uint32_t state, uint64_t colour, uint32_t variant = 0);
void WndSetStateBorder(GUI_WINDOW* window, uint32_t state, uint32_t thickness, GUI_COLOUR colour);

// The default handling of those and of the GUI_MSG_SET_STYLE_WORD messages.
void WndApplyStyleMessage(const GUI_MESSAGE& message);
