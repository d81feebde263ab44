// The window that stands in for the setup engine's text-mode selection lists. The engine's hooks drive it with the
// GUI_CMD_POPUP_LIST_ commands, and it reports keys, clicks and scrolling to the owner routine that they register.
#pragma once

#include <cstdint>

#include "record/gui_window.h"
#include "uefi/base.h"

inline constexpr uint32_t GUI_WND_OPTION_LIST_SCROLL_BAR = 0x9012;

// The popup stays hidden until GUI_CMD_POPUP_LIST_LAYOUT. EFI_ALREADY_STARTED while one is open.
EFI_STATUS OpenOptionListPopup(uint64_t owner, int32_t visibleRows);
bool IsOptionListPopupOpen();

// The next popup that runs keeps the focus for itself.
void MarkNextPopupAsLanguageChoice();
