// The runtime driver's requests to the SMM driver. Until the switch every one of them is EFI_UNSUPPORTED.
#pragma once

#include "uefi/variable_protocols.h"

// Called by the SMM driver, through the mailbox, once it owns the stores.
EFI_STATUS NvramRtSwitchToSmm();

EFI_STATUS NvramRtSmmGetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* dataSize,
                                 void* data);
EFI_STATUS NvramRtSmmGetNextVariableName(size_t* nameSize, char16_t* name, EFI_GUID* guid);
EFI_STATUS NvramRtSmmSetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                                 const void* data);
EFI_STATUS NvramRtSmmQueryVariableInfo(uint32_t attributes, uint64_t* maximumStorage, uint64_t* remainingStorage,
                                       uint64_t* maximumVariableSize);
void NvramRtSmmReadyToBoot();
void NvramRtSmmExitBootServices();
EFI_STATUS NvramRtSmmEnterPreBootPhase(uint8_t phase);
EFI_STATUS NvramRtSmmAdvanceHighCount(uint32_t* high);

EFI_STATUS NvramRtRequestVariableLock(const EDKII_VARIABLE_LOCK_PROTOCOL* self, const char16_t* name,
                                      const EFI_GUID* guid);
EFI_STATUS NvramRtRegisterCheckHandlerStub(EFI_SET_VARIABLE handler);
EFI_STATUS NvramRtSmmPropertySet(const char16_t* name, const EFI_GUID* guid,
                                 const VAR_CHECK_VARIABLE_PROPERTY* property);
EFI_STATUS NvramRtSmmPropertyGet(const char16_t* name, const EFI_GUID* guid, VAR_CHECK_VARIABLE_PROPERTY* property);
