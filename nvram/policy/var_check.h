// The checks and properties that the platform registers for variables. Nothing is refused before the end of DXE, and
// nothing can be registered after it. The tables are part of the driver's image.
#pragma once

#include "uefi/variable_protocols.h"

enum VAR_CHECK_REQUEST_SOURCE : uint32_t { VarCheckFromTrusted = 2, VarCheckFromUntrusted = 3 };

// `data` is the payload, without any authentication descriptor. EFI_NOT_READY before the end of DXE.
EFI_STATUS VarCheckLibSetVariableCheck(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                                       const void* data, VAR_CHECK_REQUEST_SOURCE source);

// A handler sees every request, whatever its source, and refuses one by answering an error.
EFI_STATUS VarCheckLibRegisterSetVariableCheckHandler(EFI_SET_VARIABLE handler);

EFI_STATUS VarCheckLibVariablePropertySet(const char16_t* name, const EFI_GUID* guid,
                                          const VAR_CHECK_VARIABLE_PROPERTY* property);
EFI_STATUS VarCheckLibVariablePropertyGet(const char16_t* name, const EFI_GUID* guid,
                                          VAR_CHECK_VARIABLE_PROPERTY* property);

// Starts with nothing registered.
void VarCheckLibInitialize();

// Registration closes, and the checks begin to apply.
void VarCheckLibInitializeAtEndOfDxe();
