// Writing the verified image, 16 blocks a unit: through SMM in a boot that was made for it, else straight to the part.
// Only blocks that differ are touched.
#pragma once

#include "fw_update/update_state.h"

EFI_STATUS FwUpdateLockPowerButton(const WorkUnit& unit);

// At most one of the two paths has any units.
uint32_t FwUpdateCountSmmWrite(FW_UPDATE_CONTEXT& context);
uint32_t FwUpdateCountSpiWrite(FW_UPDATE_CONTEXT& context);
EFI_STATUS FwUpdateWriteUnitSmm(const WorkUnit& unit);
EFI_STATUS FwUpdateWriteUnitSpi(const WorkUnit& unit);
