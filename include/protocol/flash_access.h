// The firmware core's access to the flash part. Addresses are those of the part's memory-mapped window.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gFlashAccessProtocolGuid = Guid("755B6596-6896-4BA3-B3DD-1C629FD1EA88");

// Erase, Write and Update work only between DeviceWriteEnable and DeviceWriteDisable, which nest.
struct FLASH_ACCESS_PROTOCOL {
  EFI_STATUS (*Read)(EFI_PHYSICAL_ADDRESS address, size_t size, void* data);
  EFI_STATUS (*Erase)(EFI_PHYSICAL_ADDRESS address, size_t size);
  // Programs, and so can only clear bits.
  EFI_STATUS (*Write)(EFI_PHYSICAL_ADDRESS address, size_t size, const void* data);
  // Erases, then programs.
  EFI_STATUS (*Update)(EFI_PHYSICAL_ADDRESS address, size_t size, const void* data);
  EFI_STATUS (*DeviceWriteEnable)();
  EFI_STATUS (*DeviceWriteDisable)();
};
