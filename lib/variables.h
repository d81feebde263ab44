// Reading and writing UEFI variables through the runtime services.
#pragma once

#include "lib/pool.h"

inline constexpr uint32_t VARIABLE_BS = EFI_VARIABLE_BOOTSERVICE_ACCESS;
inline constexpr uint32_t VARIABLE_BS_RT = VARIABLE_BS | EFI_VARIABLE_RUNTIME_ACCESS;
inline constexpr uint32_t VARIABLE_NV_BS = EFI_VARIABLE_NON_VOLATILE | VARIABLE_BS;
inline constexpr uint32_t VARIABLE_NV_BS_RT = EFI_VARIABLE_NON_VOLATILE | VARIABLE_BS_RT;

// Answers the variable's size. A shorter variable leaves the rest of the buffer alone; a longer one is an error.
Result<size_t> ReadVariableInto(const char16_t* name, const EFI_GUID& vendor, MutableByteView buffer,
                                uint32_t* attributes = nullptr);

// The whole variable, whatever its size.
Result<PoolBytes> ReadVariableBytes(const char16_t* name, const EFI_GUID& vendor, uint32_t* attributes = nullptr);

// A variable of exactly this type's size; a shorter one gives EFI_BAD_BUFFER_SIZE.
template <typename T>
Result<T> ReadVariable(const char16_t* name, const EFI_GUID& vendor, uint32_t* attributes = nullptr) {
  T value{};
  if (TRY(ReadVariableInto(name, vendor, MutableBytesOf(value), attributes)) != sizeof value)
    return Fail(EFI_BAD_BUFFER_SIZE);
  return value;
}

// Whether the variable services turned a write down, rather than failed to carry it out: the variable is closed to the
// caller, in this phase of the boot or for good, or the services cannot store it at this time (EFI_UNSUPPORTED, as
// without the SMM driver once a boot option has run). What else was stored stays stored.
constexpr bool IsRefusedWrite(EFI_STATUS status) {
  return status == EFI_WRITE_PROTECTED || status == EFI_ACCESS_DENIED || status == EFI_SECURITY_VIOLATION ||
         status == EFI_UNSUPPORTED;
}

EFI_STATUS WriteVariable(const char16_t* name, const EFI_GUID& vendor, uint32_t attributes, ByteView data);
EFI_STATUS DeleteVariable(const char16_t* name, const EFI_GUID& vendor);
