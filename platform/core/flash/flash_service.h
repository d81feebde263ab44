// The firmware core's flash routines. The module that serves boot and runtime callers and the one in SMM each link a
// copy.
#pragma once

#include "protocol/flash_access.h"

extern FLASH_ACCESS_PROTOCOL gFlashService;
