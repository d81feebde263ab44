// The arguments of a SetVariable call.
#pragma once

#include "lib/bytes.h"
#include "nvram/store/variable_name.h"
#include "uefi/system_table.h"

// As the caller gave them: until NvramValidateSetVariable has passed a request, any of its pointers may be null.
struct SetVariableRequest {
  const char16_t* Name;
  const EFI_GUID* Guid;
  uint32_t Attributes;
  size_t DataSize;
  const void* Data;

  bool Has(uint32_t attribute) const { return (Attributes & attribute) != 0; }
  bool Names(VariableName name, const EFI_GUID& guid) const { return *Guid == guid && name == Name; }
  ByteView Bytes() const { return {static_cast<const uint8_t*>(Data), DataSize}; }
  // Anything else is a delete.
  bool IsWrite() const {
    return Has(EFI_VARIABLE_BOOTSERVICE_ACCESS) && (Has(EFI_VARIABLE_APPEND_WRITE) || DataSize > 0);
  }
};
