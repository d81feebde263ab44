// The checks and properties that the platform registers for variables.
#pragma once

#include "uefi/variable_protocols.h"

enum VAR_CHECK_REQUEST_SOURCE : uint32_t { VarCheckFromTrusted = 2, VarCheckFromUntrusted = 3 };

// `data` is the payload, without any authentication descriptor.
EFI_STATUS VarCheckLibSetVariableCheck(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                                       const void* data, VAR_CHECK_REQUEST_SOURCE source);

// Registration closes, and the checks begin to apply.
void VarCheckLibInitializeAtEndOfDxe();

// At the virtual address change.
void VarCheckLibConvertPointers();
