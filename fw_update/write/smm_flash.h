// The flash as the firmware core's SMM handler reads and writes it.
#pragma once

#include "lib/bytes.h"

// Each page or launch call starts with a fresh message, in place of the last one.
EFI_STATUS FwUpdateRenewSmmMessage();

EFI_STATUS FwUpdateSmmBegin();
EFI_STATUS FwUpdateSmmEnd();
// At most 64 KiB each. A write erases first.
EFI_STATUS FwUpdateSmmRead(uint32_t offset, MutableByteView buffer);
EFI_STATUS FwUpdateSmmWrite(uint32_t offset, ByteView data);
