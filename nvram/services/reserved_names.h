// UEFI reserves some vendor GUIDs for variables of fixed names, attributes and forms.
#pragma once

#include "nvram/services/request.h"

// EFI_INVALID_PARAMETER when `write` does not keep to them.
EFI_STATUS NvramCheckReservedName(const SetVariableRequest& write);
