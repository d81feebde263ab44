// The write filter that guards the memory type information, which sizes the next boot's memory map. Writing a key to
// "OxuMemTypeInfoOverwriteRequest" locks it, and only the same key unlocks it again.
#pragma once

#include "nvram/services/request.h"

EFI_STATUS NvramFilterMemoryTypeInfo(const SetVariableRequest& request);
