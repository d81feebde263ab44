// The three protocols of the setup services driver.
#pragma once

#include "protocol/fan_control.h"
#include "protocol/setup_services.h"

extern const SETUP_HOOK_PROTOCOL kSetupHooks;
extern const SETUP_OPTION_HELPER_PROTOCOL kSetupOptionHelper;
extern const FAN_CONTROL_PROTOCOL kFanControl;
