// The three ways a store changes: a head record is appended, a newer value is appended and linked, or one bit is
// cleared. Each is ordered so that a power cut at any instant leaves either the old value or the new one.
#pragma once

#include "nvram/store/record.h"

// What to store: `Prefix` followed by `Data`.
struct VariableValue {
  uint32_t Attributes;  // UEFI attributes
  ByteView Prefix;      // the current value, for an append
  ByteView Data;
  NVRAM_AUTH_STATE Auth;

  size_t Size() const { return Prefix.size() + Data.size(); }
};

// Appends a head record and returns it. A copy passes its `original`, whose form of GUID reference it keeps.
Result<NvarRecord> NvramWriteNewRecord(VariableName name, const EFI_GUID& guid, const VariableValue& value,
                                       NVRAM_STORE_DESCRIPTOR& store, NvarRecord original = {});

// Appends a data-only record and links it to `last`, the newest record in the chain of `head`.
EFI_STATUS NvramWriteUpdateRecord(NvarRecord head, NvarRecord last, const VariableValue& value,
                                  NVRAM_STORE_DESCRIPTOR& store);

EFI_STATUS NvramDeleteRecord(NvarRecord head, NVRAM_STORE_DESCRIPTOR& store);
