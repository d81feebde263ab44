// The markers that SMM is about to be closed to further code, as seen from outside SMM and from inside.
#pragma once

#include "uefi/base.h"
#include "uefi/event_groups.h"

inline constexpr EFI_GUID gEfiSmmReadyToLockProtocolGuid = Guid("47B7FA8C-F4BD-4AF6-8200-333086F0D2C8");
