// The SMM driver's table of variable policies. It takes effect as one of the handlers of var_check.h.
#pragma once

#include "uefi/variable_policy.h"

// All policies together.
inline constexpr size_t kPolicyTableSize = 16 * KiB;

// Starts enabled, unlocked and empty.
EFI_STATUS InitVariablePolicyLib();

// The slots of the protocol. After the lock, those that change anything answer EFI_WRITE_PROTECTED.
EFI_STATUS DisableVariablePolicy();
EFI_STATUS IsVariablePolicyEnabled(bool* enabled);
// EFI_ALREADY_STARTED when there is one for the same name.
EFI_STATUS RegisterVariablePolicy(const VARIABLE_POLICY_ENTRY* policy);
EFI_STATUS DumpVariablePolicy(uint8_t* policies, uint32_t* size);
EFI_STATUS LockVariablePolicy();

// Registers a policy that locks the variable now, and asks nothing else of it.
EFI_STATUS RegisterLockNowPolicy(const char16_t* name, const EFI_GUID& guid);

// What the policies say to this write.
EFI_STATUS ValidateSetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                               const void* data);
