// The write side of the variable services.
#pragma once

#include "nvram/services/request.h"
#include "nvram/store/boot_phase.h"

// A firmware update is rewriting the flash: every write fails until it is done.
extern bool gNvramUpdateBusy;

// SetVariable for outside callers: validation, the write filters, then the core.
EFI_STATUS NvramSetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                            const void* data);

// Validates, authenticates and stores a request, past the filters. For the filters.
EFI_STATUS NvramSetVariableCore(SetVariableRequest request);

// The variable drivers' own writes: past the filters, and past the locks and policies that the platform registered,
// which hold back other callers only. The arguments must still be sound.
EFI_STATUS NvramSetDriverVariable(SetVariableRequest request);
