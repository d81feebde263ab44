// What the firmware core offers inside SMM beyond the standard services.
#pragma once

#include "lib/hardware.h"
#include "protocol/flash_access.h"

// In SMM's configuration table: an EFI_RUNTIME_SERVICES for SMM code, filled by the drivers that provide them.
inline constexpr EFI_GUID gSmmRuntimeServicesTableGuid = Guid("395C33FE-287F-413E-A055-8088C0E1D43E");

inline constexpr EFI_GUID gSmmBufferValidationProtocolGuid = Guid("DA473D7F-4B31-4D63-92B7-3D905EF84B84");

struct SMM_BUFFER_VALIDATION_PROTOCOL {
  // Fails unless the buffer lies entirely outside SMRAM.
  EFI_STATUS (*ValidateMemoryBuffer)(const void* buffer, size_t size);
};

inline constexpr EFI_GUID gSmmFlashAccessProtocolGuid = Guid("9C41E7B2-5D08-4F63-B1A7-3E62D90C84F5");

struct SMM_FLASH_ACCESS_PROTOCOL {
  EFI_STATUS (*GetFlashAccess)(FLASH_ACCESS_PROTOCOL** flash);
};

inline constexpr EFI_GUID gSoftwareSmiProtocolGuid = Guid("2F7A90C4-E613-4B8D-8C25-D14B6A3F07E9");

struct SOFTWARE_SMI_PROTOCOL {
  // The handler gets the caller's registers, and may change them. EFI_INVALID_PARAMETER when the command is taken.
  EFI_STATUS (*Register)(uint8_t command, void (*handler)(SmiRegisters& registers));
};
