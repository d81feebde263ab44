// The four jobs, each a table of steps.
#pragma once

#include "fw_update/step_engine.h"

extern StepEngine gVerifyJob;
extern StepEngine gWriteJob;
extern StepEngine gSaveJob;
extern StepEngine gRebootJob;
