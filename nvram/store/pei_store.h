// Variables that were created before DXE arrive in a HOB, in the EDK II variable store format.
#pragma once

#include <optional>

#include "lib/bytes.h"
#include "lib/result.h"
#include "nvram/store/variable_name.h"

inline constexpr EFI_GUID gEfiAuthenticatedVariableGuid = Guid("AAF32C78-947B-439A-A180-2E144EC37792");
inline constexpr EFI_GUID gEfiVariableGuid = Guid("DDCF3616-3275-4164-98B6-FE85707FFE7D");

struct PeiVariableStore {
  ByteView Bytes;
  bool Authenticated;  // its variable headers are of the longer kind
};

std::optional<PeiVariableStore> NvramFindPeiVariableStoreHob();

struct PeiVariable {
  VariableName Name;
  EFI_GUID Guid;
  uint32_t Attributes;
  ByteView Data;
};

// Walks the current variables of a store, passing over deleted and superseded ones.
class PeiVariableReader {
 public:
  // EFI_INVALID_PARAMETER when the store is blank or its header is bad.
  static Result<PeiVariableReader> Open(const PeiVariableStore& store);

  std::optional<PeiVariable> Next();

 private:
  PeiVariableReader(const PeiVariableStore& store, size_t offset) : store_(store), offset_(offset) {}

  PeiVariableStore store_;
  size_t offset_;
};
