// The V-cache core mode: the board's mode variables, and the per-CCD core masks that carry it to the processor.
#pragma once

#include "cpu_config/cbs/option_fields.h"
#include "lib/result.h"
#include "record/cbs_records.h"

// The processor's CCDs and cores as the platform describes them.
Result<AOD_CORE_INFO> AodReadCoreInfo();

// The family 1Ah mapper's step: brings the board's mode choice in line with "Setup".
void CbsApplyModeChoice(const SETUP_DATA& setup, AodRecord& aod);
