// The memory overwrite request, which makes the next boot clear memory so that a reset does not expose an operating
// system's secrets, and the lock that keeps the request from being withdrawn.
#pragma once

#include "nvram/services/request.h"

// Resets the lock and begins to guard both variables.
void NvramSmmActivateMor();

// A filter: EFI_UNSUPPORTED lets the write go on. The request's name and GUID are not null.
EFI_STATUS NvramSmmCheckMorWrite(const SetVariableRequest& request);
