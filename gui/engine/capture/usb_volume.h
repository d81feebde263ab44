// Finding the USB stick that captures are saved to.
#pragma once

#include "lib/result.h"

struct UsbVolume {
  EFI_HANDLE Handle;
  char16_t Label[112];  // what the device calls itself, which is how the user tells sticks apart
};

// The first file system on a USB device that has a product name; else EFI_NOT_FOUND.
Result<UsbVolume> CaptureFindUsbVolume();
