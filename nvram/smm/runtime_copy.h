// The runtime driver's stores, as the SMM driver takes them over and then keeps them current for its reads.
#pragma once

#include "nvram/mailbox.h"

// Fills this driver's stores with what only the runtime driver knows, and remembers where its images are.
EFI_STATUS NvramSmmAdoptStores(const NVRAM_MAILBOX& mailbox);

// Copies back every store that has changed. If one no longer fits, the runtime driver is told to read through SMM.
void NvramSmmSyncRuntimeCopy();

// NvramSetVariable, then the above.
EFI_STATUS NvramSmmSetVariableAndSync(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                                      const void* data);
