// How the boot sequence enters the setup engine.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gSetupEntryProtocolGuid = Guid("C41E7A90-6B35-4F28-8D17-2E9A5C03F7B4");

struct SETUP_ENTRY_PROTOCOL {
  // Returns when the user leaves without a reset.
  EFI_STATUS (*Enter)();
};
