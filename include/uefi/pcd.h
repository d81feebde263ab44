// The platform's database of dynamic configuration values (PCDs), addressed by token number.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gPcdProtocolGuid = Guid("11B34006-D85B-4D0A-A290-D5A571310EF7");

// The leading slots of the protocol; the drivers use nothing beyond them.
struct PCD_PROTOCOL {
  void (*SetSku)(size_t sku);

  uint8_t (*Get8)(size_t token);
  uint16_t (*Get16)(size_t token);
  uint32_t (*Get32)(size_t token);
  uint64_t (*Get64)(size_t token);
  void* (*GetPtr)(size_t token);
  bool (*GetBool)(size_t token);
  size_t (*GetSize)(size_t token);
  void* GetByTokenSpace[7];

  EFI_STATUS (*Set8)(size_t token, uint8_t value);
  EFI_STATUS (*Set16)(size_t token, uint16_t value);
  EFI_STATUS (*Set32)(size_t token, uint32_t value);
  EFI_STATUS (*Set64)(size_t token, uint64_t value);
  EFI_STATUS (*SetPtr)(size_t token, size_t* size, const void* value);
  EFI_STATUS (*SetBool)(size_t token, bool value);
};
static_assert(offsetof(PCD_PROTOCOL, Set8) == 15 * sizeof(void*));
