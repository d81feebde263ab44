// The two SMI handlers, for the messages of nvram/smm_messages.h. Anyone can send one, and can change it while it is
// being handled, so whatever is checked or acted on is first copied into SMRAM.
#pragma once

#include "uefi/base.h"

// Finds the firmware core's buffer validation, without which no message is touched.
void NvramSmiInitialize();

EFI_STATUS NvramSmiHandler(EFI_HANDLE dispatchHandle, const void* context, void* buffer, size_t* bufferSize);
EFI_STATUS NvramPolicySmiHandler(EFI_HANDLE dispatchHandle, const void* context, void* buffer, size_t* bufferSize);
