// The four jobs, each a table of steps.
#pragma once

#include "fw_update/step_engine.h"

extern StepEngine gVerifyJob;
extern StepEngine gWriteJob;
extern StepEngine gSaveJob;
extern StepEngine gRebootJob;

// The backend's slots, three a job.
EFI_STATUS FwUpdateVerifyPrepare(FW_UPDATE_CONTEXT* context);
EFI_STATUS FwUpdateVerifyStep(FW_UPDATE_CONTEXT* context);
EFI_STATUS FwUpdateVerifyFinish(FW_UPDATE_CONTEXT* context);
EFI_STATUS FwUpdateWritePrepare(FW_UPDATE_CONTEXT* context);
EFI_STATUS FwUpdateWriteStep(FW_UPDATE_CONTEXT* context);
EFI_STATUS FwUpdateWriteFinish(FW_UPDATE_CONTEXT* context);
EFI_STATUS FwUpdateSavePrepare(FW_UPDATE_CONTEXT* context);
EFI_STATUS FwUpdateSaveStep(FW_UPDATE_CONTEXT* context);
EFI_STATUS FwUpdateSaveFinish(FW_UPDATE_CONTEXT* context);
EFI_STATUS FwUpdateRebootPrepare(FW_UPDATE_CONTEXT* context);
EFI_STATUS FwUpdateRebootStep(FW_UPDATE_CONTEXT* context);
EFI_STATUS FwUpdateRebootFinish(FW_UPDATE_CONTEXT* context);
