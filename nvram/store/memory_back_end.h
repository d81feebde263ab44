// The back end of stores that are only memory: the volatile store, scratch stores, and a non-volatile store that is
// kept away from the flash.
#pragma once

#include "nvram/store/store.h"

extern NVRAM_STORE_OPS gNvramMemoryOps;
