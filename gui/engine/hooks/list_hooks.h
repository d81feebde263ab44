// The routines through which the setup engine shows its own selection lists in the popup list window.
#pragma once

#include <cstddef>
#include <cstdint>

#include "protocol/setup_engine.h"

EFI_STATUS OpenEnginePopupList(ENGINE_LIST* list, ENGINE_INSPECTION what, size_t offset, size_t width);
// GUI_STATUS_DONE for a step that this kind of list does not know.
EFI_STATUS PopupListNavigate(ENGINE_LIST* list, ENGINE_CONTROL_OBJECT* control, ENGINE_NAVIGATION navigation,
                             uint64_t argument);
// Has the engine run a list of all the control's values. It returns at once; the list runs from the message loop.
EFI_STATUS OptionPopupHook(ENGINE_CONTROL_OBJECT* control);
// Ends that list and applies the choice. EFI_NOT_READY when none is open.
EFI_STATUS CloseEnginePopupList(ENGINE_CONTROL_OBJECT* control, uint64_t first, uint64_t second, uint64_t third);
