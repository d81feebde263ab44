// EFI_SMBIOS_PROTOCOL (UEFI PI): the firmware's SMBIOS records.
#pragma once

#include <cstdint>

#include "uefi/base.h"

inline constexpr EFI_GUID gEfiSmbiosProtocolGuid = Guid("03583FF6-CB36-4940-947E-B9B39F4AFAF7");

using EFI_SMBIOS_HANDLE = uint16_t;
using EFI_SMBIOS_TYPE = uint8_t;

inline constexpr EFI_SMBIOS_HANDLE SMBIOS_HANDLE_PI_RESERVED = 0xFFFE;
inline constexpr EFI_SMBIOS_TYPE SMBIOS_TYPE_MEMORY_DEVICE = 17;

struct [[gnu::packed]] EFI_SMBIOS_TABLE_HEADER {
  EFI_SMBIOS_TYPE Type;
  uint8_t Length;
  EFI_SMBIOS_HANDLE Handle;
};

// The part of a type 17 record that is read here.
struct [[gnu::packed]] SMBIOS_MEMORY_DEVICE {
  EFI_SMBIOS_TABLE_HEADER Header;
  uint8_t Reserved4[14];
  uint8_t MemoryType;
};
static_assert(sizeof(SMBIOS_MEMORY_DEVICE) == 0x13);

inline constexpr uint8_t SMBIOS_MEMORY_TYPE_DDR5 = 0x22;
inline constexpr uint8_t SMBIOS_MEMORY_TYPE_LPDDR5 = 0x23;

struct EFI_SMBIOS_PROTOCOL {
  EFI_STATUS (*Add)(const EFI_SMBIOS_PROTOCOL* self, EFI_HANDLE producer, EFI_SMBIOS_HANDLE* handle,
                    EFI_SMBIOS_TABLE_HEADER* record);
  EFI_STATUS (*UpdateString)(const EFI_SMBIOS_PROTOCOL* self, EFI_SMBIOS_HANDLE* handle, size_t* stringNumber,
                             char* string);
  EFI_STATUS (*Remove)(const EFI_SMBIOS_PROTOCOL* self, EFI_SMBIOS_HANDLE handle);
  // From the record after *handle (SMBIOS_HANDLE_PI_RESERVED: the first), of the type unless it is null.
  EFI_STATUS (*GetNext)(const EFI_SMBIOS_PROTOCOL* self, EFI_SMBIOS_HANDLE* handle, const EFI_SMBIOS_TYPE* type,
                        EFI_SMBIOS_TABLE_HEADER** record, EFI_HANDLE* producer);
  uint8_t MajorVersion;
  uint8_t MinorVersion;
};
