// Keeps the machine quiet during a variable call, and refuses a call that arrives in the middle of another. It is a
// flag and not a lock: there is one processor, and nothing to wait for.
#pragma once

#include "uefi/base.h"

void CsInitialize();

// Masks both interrupt controllers. While this driver still programs the flash itself it also holds off the chipset's
// SMIs, and where the platform asks for it, it stops the HPET. EFI_ACCESS_DENIED when the section is already held.
EFI_STATUS CsEnter();
EFI_STATUS CsLeave();

// The HPET belongs to the operating system from here on.
void CsExitBootServicesNotify();

// At the virtual address change.
void CsConvertFchPointer();
