// The protocols around the variable services: the markers that they exist, and the ways to restrict a variable.
#pragma once

#include "uefi/system_table.h"

inline constexpr EFI_GUID gEfiVariableArchProtocolGuid = Guid("1E5668E2-8481-11D4-BCF1-0080C73C8881");
inline constexpr EFI_GUID gEfiVariableWriteArchProtocolGuid = Guid("6441F818-6362-4E44-B570-7DBA31DD2453");
inline constexpr EFI_GUID gEfiMonotonicCounterArchProtocolGuid = Guid("1DA97072-BDDC-4B30-99F1-72A0B56FFF2A");
inline constexpr EFI_GUID gEdkiiVariableLockProtocolGuid = Guid("CD3D0A05-9E24-437C-A891-1EE053DB7638");
inline constexpr EFI_GUID gEdkiiVarCheckProtocolGuid = Guid("AF23B340-97B4-4685-8D4F-A3F28169B21D");

struct EDKII_VARIABLE_LOCK_PROTOCOL {
  EFI_STATUS (*RequestToLock)(const EDKII_VARIABLE_LOCK_PROTOCOL* self, const char16_t* name, const EFI_GUID* vendor);
};

struct VAR_CHECK_VARIABLE_PROPERTY {
  uint16_t Revision;
  uint16_t Property;
  uint32_t Attributes;
  uint64_t MinSize;
  uint64_t MaxSize;
};
static_assert(sizeof(VAR_CHECK_VARIABLE_PROPERTY) == 24);

struct EDKII_VAR_CHECK_PROTOCOL {
  EFI_STATUS (*RegisterSetVariableCheckHandler)(EFI_SET_VARIABLE handler);
  EFI_STATUS (*VariablePropertySet)(const char16_t* name, const EFI_GUID* vendor,
                                    const VAR_CHECK_VARIABLE_PROPERTY* property);
  EFI_STATUS (*VariablePropertyGet)(const char16_t* name, const EFI_GUID* vendor,
                                    VAR_CHECK_VARIABLE_PROPERTY* property);
};
