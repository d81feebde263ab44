// How a list box looks. Only the list box includes this.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

// A list has no use for its own states, so their looks are those of its rows.
inline constexpr GUI_STATE kPlainRow = GUI_STATE_NORMAL;  // its border is the list's
inline constexpr GUI_STATE kDisabledRow = GUI_STATE_DISABLED;
inline constexpr GUI_STATE kHotRow = GUI_STATE_HOVER;
inline constexpr GUI_STATE kSelectedRow = GUI_STATE_SELECTED;
inline constexpr GUI_STATE kOddRow = GUI_STATE_PRESSED;  // or the gradient's second colour; its border parts the rows

void ListSetDefaultLooks(GUI_WINDOW& list);
// False for a message that is not one of those that set colours, images, borders or styles.
bool ListApplyStyleMessage(const GUI_MESSAGE& message);
void ListBoxPaint(const GUI_MESSAGE& message);
