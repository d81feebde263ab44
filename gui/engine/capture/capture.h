// Saving the screen, or any buffer, to a USB stick under a name made from the clock. A message box tells the outcome.
#pragma once

#include "uefi/base.h"

// EFI_ALREADY_STARTED while a capture, or its message box, is still running.
EFI_STATUS ScreenCapture();

void CaptureSaveBuffer(const void* buffer, uint32_t size);
