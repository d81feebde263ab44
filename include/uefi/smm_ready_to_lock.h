// The markers that SMM is about to be closed to further code, as seen from outside SMM and from inside.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gEfiDxeSmmReadyToLockProtocolGuid = Guid("60FF8964-E906-41D0-AFED-F241E974E08E");
inline constexpr EFI_GUID gEfiSmmReadyToLockProtocolGuid = Guid("47B7FA8C-F4BD-4AF6-8200-333086F0D2C8");
