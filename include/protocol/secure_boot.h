// How the rest of the firmware has its say in secure boot.
#pragma once

#include "uefi/base.h"

// Installed, with no interface, when the boot enters its last phase. "SecureBoot" does not change after that.
inline constexpr EFI_GUID gAuthVarPhaseSignalProtocolGuid = Guid("3AA83745-9454-4F7A-A7C0-90DBD02FAB8E");

// One byte, volatile and for boot services only: who is at the keyboard.
inline constexpr char16_t kSystemAccessName[] = u"SystemAccess";
inline constexpr EFI_GUID gSystemAccessGuid = Guid("E770BB69-BCB4-4D04-9E97-23FF9456FEAC");
enum SYSTEM_ACCESS : uint8_t { SYSTEM_ACCESS_ADMINISTRATOR = 0, SYSTEM_ACCESS_USER = 1 };
