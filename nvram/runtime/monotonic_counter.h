// The monotonic counter: a low half that starts anew at each boot, and a high half that is kept in a variable.
#pragma once

#include "uefi/base.h"

EFI_STATUS NvramRtGetNextHighMonotonicCount(uint32_t* highCount);
EFI_STATUS NvramRtGetNextMonotonicCount(uint64_t* count);
