// Start-up of the stores, the same in both drivers.
#pragma once

#include "record/nvram_location.h"

// Null when the firmware core left none.
NVRAM_LOCATION_HOB* NvramFindLocationHob();

// Loads the non-volatile store from `location`, gives it its defaults if it lacks them or is asked to, and sets up the
// overlays, the volatile store and the index. Without a location the non-volatile store lives in memory only.
EFI_STATUS NvramInitStores(NVRAM_LOCATION_HOB* location);
