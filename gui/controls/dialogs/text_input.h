// The dialog that asks for one line of text.
#pragma once

#include <cstdint>

#include "record/gui_graphics.h"
#include "uefi/base.h"

inline constexpr uint32_t GUI_WND_TEXT_INPUT = 0x8088;

// `size` counts the terminator. Cancelling gives EFI_ABORTED and leaves the buffer as it was. The suggestions, if any,
// are strings one after another, ended by an empty one; the first 16 are offered.
EFI_STATUS CtlInputTextEx(char16_t* buffer, int32_t size, TextRef title, TextRef help, const char16_t* suggestions,
                          bool password);
EFI_STATUS CtlInputText(char16_t* buffer, int32_t size, TextRef title, bool password);
