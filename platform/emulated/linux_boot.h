// Boots an operating system from the stick in place of the setup, so that it runs on our runtime services: it ends
// the boot services and moves the firmware to its own addresses itself.
#pragma once

#include "uefi/base.h"

namespace linux_boot {

bool IsOnStick();

// Starts the kernel with its initramfs and a serial console. Returns only if the kernel could not be started or
// gave control back.
EFI_STATUS Boot(EFI_HANDLE device);

}  // namespace linux_boot
