// The read side of the variable services, across all stores. The first store in the list that holds a variable answers
// for it.
#pragma once

#include "nvram/store/record.h"

struct FoundVariable {
  NvarRecord Head;
  NvarRecord Last;  // holds the current value

  explicit operator bool() const { return static_cast<bool>(Head); }
  MutableByteView Data() const { return Last.Data(); }
};

// What a read would see, boot-only variables included even at runtime.
FoundVariable NvramFindVariable(VariableName name, const EFI_GUID& guid);

// What a write would change, given what a read sees: the same, unless that lies in an overlay.
FoundVariable NvramFindWritable(const FoundVariable& found);

// Hands a value to the caller of GetVariable, by the rules for its last three arguments.
EFI_STATUS NvramDeliverValue(ByteView value, uint32_t valueAttributes, uint32_t* attributes, size_t* dataSize,
                             void* data);

inline bool NvramAreGetArgumentsValid(const char16_t* name, const EFI_GUID* guid, const size_t* dataSize,
                                      const void* data) {
  return name != nullptr && guid != nullptr && dataSize != nullptr && (data != nullptr || *dataSize == 0);
}

// The UEFI services of the same names, answered from this driver's own stores.
EFI_STATUS NvramGetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* dataSize,
                            void* data);
EFI_STATUS NvramGetNextVariableName(size_t* nameSize, char16_t* name, EFI_GUID* guid);
EFI_STATUS NvramQueryVariableInfo(uint32_t attributes, uint64_t* maximumStorage, uint64_t* remainingStorage,
                                  uint64_t* maximumVariableSize);
