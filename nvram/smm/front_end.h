// The SMM driver's ways to write and lock a variable, and what changes for them when the platform is locked.
#pragma once

#include "uefi/variable_protocols.h"

struct SmmFrontEnd {
  bool ReadyToLock;    // code that the firmware does not trust may be running
  bool TrustedCaller;  // the request in progress came through EFI_SMM_VARIABLE_PROTOCOL
  bool BootSignalled;
};

extern SmmFrontEnd gSmmFrontEnd;

// For requests that may have come from outside SMM.
EFI_STATUS NvramSmmSetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                               const void* data);
// For SMM's own.
EFI_STATUS NvramSmmProtocolSetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                                       const void* data);

// The variable becomes read-only at ready-to-lock.
EFI_STATUS NvramRequestVariableLock(const char16_t* name, const EFI_GUID* guid);

EFI_STATUS NvramSmmReadyToLockNotify(const EFI_GUID* protocol, void* interface, EFI_HANDLE handle);
