// Hand-off blocks: the list in which the early boot phase leaves its findings for the drivers.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gEfiHobListGuid = Guid("7739F24C-93D7-11D4-9A3A-0090273FC14D");

enum EFI_HOB_TYPE : uint16_t {
  EFI_HOB_TYPE_HANDOFF = 0x0001,
  EFI_HOB_TYPE_GUID_EXTENSION = 0x0004,
  EFI_HOB_TYPE_END_OF_HOB_LIST = 0xFFFF,
};

enum EFI_BOOT_MODE : uint32_t {
  BOOT_WITH_FULL_CONFIGURATION = 0x00,
  BOOT_WITH_MINIMAL_CONFIGURATION = 0x01,
  BOOT_ASSUMING_NO_CONFIGURATION_CHANGES = 0x02,
  BOOT_WITH_DEFAULT_SETTINGS = 0x04,
  BOOT_ON_S4_RESUME = 0x05,
  BOOT_ON_S3_RESUME = 0x11,
  BOOT_ON_FLASH_UPDATE = 0x12,
  BOOT_IN_RECOVERY_MODE = 0x20,
};

struct EFI_HOB_GENERIC_HEADER {
  EFI_HOB_TYPE HobType;
  uint16_t HobLength;  // of the whole block, a multiple of 8
  uint32_t Reserved;
};

// Always the first block of the list.
struct EFI_HOB_HANDOFF_INFO_TABLE {
  EFI_HOB_GENERIC_HEADER Header;
  uint32_t Version;
  EFI_BOOT_MODE BootMode;
  EFI_PHYSICAL_ADDRESS EfiMemoryTop;
  EFI_PHYSICAL_ADDRESS EfiMemoryBottom;
  EFI_PHYSICAL_ADDRESS EfiFreeMemoryTop;
  EFI_PHYSICAL_ADDRESS EfiFreeMemoryBottom;
  EFI_PHYSICAL_ADDRESS EfiEndOfHobList;
};
static_assert(sizeof(EFI_HOB_HANDOFF_INFO_TABLE) == 56);

// The block's data follows.
struct EFI_HOB_GUID_TYPE {
  EFI_HOB_GENERIC_HEADER Header;
  EFI_GUID Name;
};
static_assert(sizeof(EFI_HOB_GUID_TYPE) == 24);
