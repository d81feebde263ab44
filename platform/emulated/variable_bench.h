// Times reading variables through the firmware's own variable services against ours, in the same boot.
#pragma once

#include "uefi/system_table.h"

// The firmware's services, as they were before our variable drivers took over the runtime table.
struct FirmwareVariables {
  EFI_GET_VARIABLE Get;
  EFI_SET_VARIABLE Set;
};

FirmwareVariables KeepFirmwareVariables();

// Writes the same variables to both stores, then reads them back round after round and says on the console what one
// read costs on each.
EFI_STATUS CompareGetVariable(const FirmwareVariables& firmware);
