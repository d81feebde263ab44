// Keeps the setup passwords across a write, which may take the variable store with it.
#pragma once

#include "fw_update/update_state.h"

EFI_STATUS FwUpdateSaveEngineSetup(const WorkUnit& unit);
EFI_STATUS FwUpdateRestoreEngineSetup(const WorkUnit& unit);
