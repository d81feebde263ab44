// A boot from start to end. Whoever runs the firmware starts the modules in this order and then takes the steps below,
// with lib/ bound to the same boot.
#pragma once

#include <span>
#include <string_view>

#include "uefi/base.h"

namespace boot {

std::span<const std::string_view> Modules();

// Returns when the user leaves without a reset.
EFI_STATUS EnterSetup();

// Closes the platform to change: the secure-boot phase signal, end of DXE, then ready-to-lock. Until then the setup is
// trusted code.
void LockPlatform();
void SignalReadyToBoot();
EFI_STATUS ExitBootServices();

}  // namespace boot
