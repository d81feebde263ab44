// The boot options of the description, their order, and the protocol through which others see both.
#pragma once

#include "platform/engine/session.h"

namespace engine {

extern const BOOT_OPTION_LIST_PROTOCOL kBootOptionList;

EFI_STATUS OpenBootOptions();
void CloseBootOptions();

// Leaves setup, without saving, to start the option.
void RequestBoot(uint8_t option);

}  // namespace engine
