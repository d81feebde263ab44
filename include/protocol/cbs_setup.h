// CBS_SETUP_PROTOCOL: keeps the processor's two option records in step with "Setup", and hands them to SMM.
#pragma once

#include <cstdint>

#include "uefi/base.h"

inline constexpr EFI_GUID gCbsSetupProtocolGuid = Guid("DF85B035-7A8B-4090-A9E7-C90649570462");

struct CBS_SETUP_PROTOCOL {
  // Maps "Setup" into both records, stores them and sends them to their SMM handlers.
  EFI_STATUS (*CbsSync)();
  // Stores the processor option record's defaults. Neither the other record nor SMM hears of it.
  void (*CbsLoadDefaults)();
  // Turns a board setup link key into the option form it leads to, and an item of it into that question's prompt.
  void (*CbsMapLinkKey)(uint16_t* key, uint16_t* item);
};
