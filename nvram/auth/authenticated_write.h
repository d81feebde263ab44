// The authentication step that every write passes before anything is stored.
#pragma once

#include <optional>

#include "nvram/services/request.h"
#include "nvram/store/record.h"

// On success the request's data is the payload behind its descriptor, and `state` is what to store with it.
// EFI_ALREADY_STARTED: an append that would change nothing. `currentData` is empty for a new variable.
EFI_STATUS AuthVarVerifyWrite(SetVariableRequest& request, std::optional<ByteView> currentData,
                              NVRAM_AUTH_STATE& state);
