// The write side of the variable services.
#pragma once

#include "nvram/services/request.h"

// A firmware update is rewriting the flash: every write fails until it is done.
extern bool gNvramUpdateBusy;

// ReadyToBoot has been signalled: from now on code that the firmware did not write may be calling.
extern bool gNvramPastReadyToBoot;

// SetVariable for outside callers: validation, the write filters, then the core.
EFI_STATUS NvramSetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                            const void* data);

// Validates, authenticates and stores a request, past the filters. For the filters and the drivers' own variables.
EFI_STATUS NvramSetVariableCore(SetVariableRequest request);
