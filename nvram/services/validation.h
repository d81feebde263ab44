// The rules that a SetVariable request has to meet before it may touch a store.
#pragma once

#include "nvram/services/request.h"

// Arguments, attributes, the names that UEFI reserves, and the checks that the platform has registered.
EFI_STATUS NvramValidateSetVariable(const SetVariableRequest& request);

// The same without the platform's checks.
EFI_STATUS NvramCheckSetVariableArguments(const SetVariableRequest& request);

// Whether `request` may replace "StdDefaults" or "MfgDefaults". A new image may only change values, and not those of
// locked variables, or defaults would be a way around every rule above.
EFI_STATUS NvramCheckDefaultsImage(const SetVariableRequest& request);
