// The event groups that mark the steps of a boot.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gEfiEndOfDxeEventGroupGuid = Guid("02CE967A-DD7E-4FFC-9EE7-810CF0470880");
inline constexpr EFI_GUID gEfiEventReadyToBootGuid = Guid("7CE88FB3-4BD7-4679-87A8-A8D8DEE50D2B");
inline constexpr EFI_GUID gEfiEventLegacyBootGuid = Guid("2A571201-4966-47F6-8B86-F31E41F32F10");
inline constexpr EFI_GUID gEfiEventExitBootServicesGuid = Guid("27ABF055-B1B8-4C26-8048-748F37BAA2DF");
inline constexpr EFI_GUID gEfiEventVirtualAddressChangeGuid = Guid("13FA7698-C831-49C7-87EA-8F43FCC25196");

// Installed, with no interface, just after the end of DXE.
inline constexpr EFI_GUID gEfiDxeSmmReadyToLockProtocolGuid = Guid("60FF8964-E906-41D0-AFED-F241E974E08E");
