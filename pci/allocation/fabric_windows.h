// The address windows that the data fabric routes to a root bridge.
#pragma once

#include "lib/result.h"
#include "protocol/amd_fabric.h"

struct FabricWindows {
  AMD_FABRIC_RANGE Io;
  AMD_FABRIC_RANGE Memory32;
  AMD_FABRIC_RANGE Memory64;
};

// Of the fabric's root bridge that starts at this bus; EFI_NOT_FOUND when none does.
Result<FabricWindows> FindFabricWindows(uint8_t firstBus);

// Tells the fabric, if it has ever given windows, that a round of allocation is over.
void NotifyFabricOfAllocation();
