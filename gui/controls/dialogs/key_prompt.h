// A message box without buttons that waits for any key.
#pragma once

#include <cstdint>

#include "record/gui_graphics.h"

// Returns the sum of the key word and its GUI_MODIFIER bits.
uint64_t CtlShowKeyPrompt(TextRef text);
