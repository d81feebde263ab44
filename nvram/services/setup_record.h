// "Setup" is one record of a fixed size, which every driver reads at its own fixed offsets.
#pragma once

#include "nvram/services/request.h"

// Refuses a write of "Setup" that would leave it in any other size. Deletes go through.
EFI_STATUS NvramFilterSetupSize(const SetVariableRequest& request);
