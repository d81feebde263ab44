// The write filters that stand between outside callers and the variables of secure boot.
#pragma once

#include "nvram/services/request.h"

// "SecureBootSetup" is the administrator's to write, or once after the CMOS bit was set, until ReadyToBoot.
EFI_STATUS SecureBootFilterSetupWrite(const SetVariableRequest& request);

// "SystemAccess" is the setup's to write, and it can be running only until ReadyToBoot.
EFI_STATUS SecureBootFilterSystemAccess(const SetVariableRequest& request);

// Writes a key variable, and draws the consequences for the mode.
EFI_STATUS SecureBootFilterKeyWrite(const SetVariableRequest& request);

// Turns a write of "AuditMode" or "DeployedMode" into a change of mode.
EFI_STATUS SecureBootFilterModeWrite(const SetVariableRequest& request);

// The reporting variables and default keys can be created by the firmware, once.
EFI_STATUS SecureBootFilterReadOnly(const SetVariableRequest& request);
