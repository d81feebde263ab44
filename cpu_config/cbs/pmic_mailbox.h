// The board controller's PMIC switch for the memory modules.
#pragma once

#include "uefi/base.h"

// Switches the modules' PMICs into their high-voltage range, or back, when they are not there already.
EFI_STATUS EcSetDimmPmicMode(bool on);
