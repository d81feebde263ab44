#include "nvram/smm/front_end.h"

#include "nvram/policy/var_check.h"
#include "nvram/policy/variable_policy.h"
#include "nvram/smm/memory_overwrite.h"
#include "nvram/smm/runtime_copy.h"

constinit SmmFrontEnd gSmmFrontEnd{};

EFI_STATUS NvramSmmSetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                               const void* data) {
  if (name == nullptr || guid == nullptr || (dataSize != 0 && data == nullptr)) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status = NvramSmmCheckMorWrite({name, guid, attributes, dataSize, data});
  return status == EFI_UNSUPPORTED ? NvramSmmSetVariableAndSync(name, guid, attributes, dataSize, data) : status;
}

EFI_STATUS NvramSmmProtocolSetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                                       const void* data) {
  const bool outerCallerTrusted = std::exchange(gSmmFrontEnd.TrustedCaller, true);
  const EFI_STATUS status = NvramSmmSetVariable(name, guid, attributes, dataSize, data);
  gSmmFrontEnd.TrustedCaller = outerCallerTrusted;
  return status;
}

EFI_STATUS NvramRequestVariableLock(const char16_t* name, const EFI_GUID* guid) {
  if (gSmmFrontEnd.ReadyToLock) return EFI_ACCESS_DENIED;
  if (name == nullptr || name[0] == u'\0' || guid == nullptr) return EFI_INVALID_PARAMETER;
  const EFI_STATUS status = RegisterLockNowPolicy(name, *guid);
  if (status != EFI_ALREADY_STARTED) return status;
  // The policy that was there first is as good, if it locks.
  return ValidateSetVariable(name, guid, 0, 0, nullptr) == EFI_WRITE_PROTECTED ? EFI_SUCCESS : EFI_ACCESS_DENIED;
}

EFI_STATUS NvramSmmReadyToLockNotify(const EFI_GUID*, void*, EFI_HANDLE) {
  gSmmFrontEnd.ReadyToLock = true;
  NvramSmmActivateMor();
  LockVariablePolicy();
  VarCheckLibInitializeAtEndOfDxe();
  return EFI_SUCCESS;
}
