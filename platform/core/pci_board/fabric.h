// The data fabric of a one-die processor with two root bridges.
#pragma once

#include "uefi/base.h"

bool FabricHasRootBridge(uint8_t firstBus);
EFI_STATUS InstallFabricServices();
