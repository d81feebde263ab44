// The protocols around the variable services: the markers that they exist, and the ways to restrict a variable.
#pragma once

#include "uefi/system_table.h"

inline constexpr EFI_GUID gEfiVariableArchProtocolGuid = Guid("1E5668E2-8481-11D4-BCF1-0080C73C8881");
inline constexpr EFI_GUID gEfiVariableWriteArchProtocolGuid = Guid("6441F818-6362-4E44-B570-7DBA31DD2453");
inline constexpr EFI_GUID gEfiMonotonicCounterArchProtocolGuid = Guid("1DA97072-BDDC-4B30-99F1-72A0B56FFF2A");
inline constexpr EFI_GUID gEdkiiVariableLockProtocolGuid = Guid("CD3D0A05-9E24-437C-A891-1EE053DB7638");
inline constexpr EFI_GUID gEdkiiVarCheckProtocolGuid = Guid("AF23B340-97B4-4685-8D4F-A3F28169B21D");

// In SMM's protocol database. The second is an EDKII_SMM_VAR_CHECK_PROTOCOL.
inline constexpr EFI_GUID gEfiSmmVariableProtocolGuid = Guid("ED32D533-99E6-4209-9CC0-2D72CDD998A7");
inline constexpr EFI_GUID gEdkiiSmmVarCheckProtocolGuid = Guid("B0D8F3C1-B7DE-4C11-BC89-2FB562C8C411");
// Tells the world outside SMM that those exist.
inline constexpr EFI_GUID gSmmVariableWriteGuid = Guid("93BA1826-DFFB-45DD-82A7-E7DCAA3BBDF3");

struct EFI_SMM_VARIABLE_PROTOCOL {
  EFI_GET_VARIABLE SmmGetVariable;
  EFI_GET_NEXT_VARIABLE_NAME SmmGetNextVariableName;
  EFI_SET_VARIABLE SmmSetVariable;
  EFI_QUERY_VARIABLE_INFO SmmQueryVariableInfo;
};

struct EDKII_VARIABLE_LOCK_PROTOCOL {
  EFI_STATUS (*RequestToLock)(const EDKII_VARIABLE_LOCK_PROTOCOL* self, const char16_t* name, const EFI_GUID* vendor);
};

inline constexpr uint16_t VAR_CHECK_VARIABLE_PROPERTY_REVISION = 1;
inline constexpr uint16_t VAR_CHECK_VARIABLE_PROPERTY_READ_ONLY = 0x1;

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

// The same three services, in SMM's protocol database.
using EDKII_SMM_VAR_CHECK_PROTOCOL = EDKII_VAR_CHECK_PROTOCOL;
