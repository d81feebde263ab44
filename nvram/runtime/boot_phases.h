// What the runtime driver does as the boot moves on: the SMM driver's arrival, ready-to-lock, the end of boot services
// and the change to virtual addresses.
#pragma once

#include "uefi/base.h"

EFI_STATUS NvramRtWatchBootPhases();
