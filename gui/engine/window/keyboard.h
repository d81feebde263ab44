// Keyboard input, and the keys that mean the same in every window.
#pragma once

#include "record/gui_window.h"
#include "uefi/text_input.h"

// Opens the console's extended input, if it has one, and discards what was typed before.
void WndBindKeyboard();
void WndFlushKeys();

// Not in the stand-alone update tool, under a modal window, in the option search or on the update page.
bool WndHotkeysAllowed();
// Takes a GUI_MSG_KEY. Returns GUI_RESULT_NOT_ANSWERED for a key that the parent should hear of.
GUI_RESULT WndHandleGlobalKey(GUI_MESSAGE* message);
