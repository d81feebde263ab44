// What the driver takes from the overclocking record. The record and its backup are stored with runtime access, so
// the operating system can write them at will: a record is used only when it leaves a core running, and each voltage
// that it carries only inside the range that the setup's own item offers, the rest counting as automatic.
#pragma once

#include "cpu_config/cbs/option_fields.h"

bool AodLeavesACoreRunning(const AodRecord& aod);
void AodHoldToTuningRanges(AodRecord& aod);
// After a failed start: every memory setting of the record back to automatic, as the platform first creates it.
void AodForgetMemoryChoices(AodRecord& aod);
// The same for the option record's memory settings, which take their defaults.
void CbsForgetMemoryChoices(CbsRecord& cbs, const CbsRecord& defaults);
