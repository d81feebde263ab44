// The modal dialog that offers every value of a one-of, check-box or numeric question, and stores the chosen one.
#pragma once

#include <cstdint>

#include "protocol/setup_engine.h"

enum GUI_OPTION_POPUP_WINDOW : uint32_t {
  GUI_WND_OPTION_POPUP = 0x19170728,
  GUI_WND_OPTION_POPUP_LIST = 0x19170828,
  GUI_WND_OPTION_POPUP_FIRST_BUTTON = 0x19170928,
  GUI_WND_OPTION_POPUP_HEADER = 0x19170A28,
};

// Raised by the advanced-mode frame when the engine's tab list arrives, and lowered when the frame goes. The engine
// enters through that frame in either mode, so an option is offered only while a setup is entered.
extern constinit bool gSetupFrameEntered;

// EFI_NOT_READY outside an entered setup; EFI_ALREADY_STARTED while one is open; EFI_ABORTED when the user cancels or
// the question has nothing to offer; otherwise the status of storing the value.
EFI_STATUS ShowOptionPopup(ENGINE_CONTROL_OBJECT* control);
