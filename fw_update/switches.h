// The switches that an update tool sets, and the ways in which it ends.
#pragma once

#include "fw_update/update_state.h"

uint8_t FwUpdateGetNoWrite();
void FwUpdateSetNoWrite(uint8_t value);
EFI_STATUS FwUpdateSetKeepDmi(uint8_t value);
// Takes effect at the next verification.
EFI_STATUS FwUpdateSetNoId(FW_ID_CHECK value);

EFI_STATUS FwUpdateReadOptions(const WorkUnit& unit);
// A waived board check does not outlast a refused image.
void FwUpdateRevokeNoId();

bool FwUpdateCallBoardHook();
void FwUpdateColdReset();
void FwUpdatePowerOff();
