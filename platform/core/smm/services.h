// The parts of the stand-in SMM core. It keeps SMM's rules (memory and protocols of its own, entry only by an SMI,
// physical addresses for good) without the processor mode, so its modules are loaded like any others.
#pragma once

#include "lib/smm.h"

// Each fills in its slots of gSmst and installs its protocols.
void StartProtocolDatabase();
EFI_STATUS StartSmram();
EFI_STATUS StartDispatch();

bool IsOutsideSmram(const void* buffer, size_t size);
bool IsInSmi();

// Raises an SMI in which the marker protocol is installed.
void AnnounceInSmm(const EFI_GUID& marker);
