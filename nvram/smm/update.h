// The SMM driver's side of a firmware update.
#pragma once

#include "protocol/nvram_update.h"
#include "record/nvram_location.h"

extern const NVRAM_UPDATE_PROTOCOL gNvramUpdateProtocol;

// Learns, while the address map can still be asked, which range the store may later be moved within.
void NvramFindFlashWindow(const NVRAM_LOCATION_HOB& location);
