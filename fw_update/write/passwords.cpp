#include "fw_update/write/passwords.h"

#include "lib/variables.h"
#include "protocol/setup_engine.h"
#include "protocol/setup_services.h"

namespace {

constexpr size_t kPasswordsSize = 2 * kEnginePasswordSize;

// The variable as it was, when it held a password.
constinit MutableByteView gSaved;

PoolBytes TakeSaved() {
  const MutableByteView saved = std::exchange(gSaved, {});
  return {saved.data(), saved.size()};
}

bool HasPassword(ByteView variable) {
  return variable.Load<char16_t>(0).ValueOr(0) != 0 || variable.Load<char16_t>(kEnginePasswordSize).ValueOr(0) != 0;
}

EFI_STATUS UnlessMissing(EFI_STATUS status) { return status == EFI_NOT_FOUND ? EFI_SUCCESS : status; }

}  // namespace

EFI_STATUS FwUpdateSaveEngineSetup(const WorkUnit&) {
  TakeSaved();
  Result<PoolBytes> variable = ReadVariableBytes(kPasswordVariableName, gPasswordVariableGuid);
  if (variable && HasPassword(variable->Bytes())) gSaved = variable->Release();
  return UnlessMissing(variable.Status());
}

EFI_STATUS FwUpdateRestoreEngineSetup(const WorkUnit&) {
  if (gSaved.empty()) return EFI_SUCCESS;
  const Result<PoolBytes> current = ReadVariableBytes(kPasswordVariableName, gPasswordVariableGuid);
  RETURN_IF_ERROR(UnlessMissing(current.Status()));
  if (current) {
    // In a variable of another layout only the passwords are sure to be where they were.
    const bool whole = current->size() == gSaved.size() || gSaved.size() < kPasswordsSize;
    CopyBytes(current->Bytes(), whole ? gSaved : MutableByteView(gSaved.first(kPasswordsSize)));
    // The image is in the flash by now, and the update is done: once a boot option has run, the variable services may
    // turn the write down, and the passwords then stay as the flash holds them.
    const EFI_STATUS status =
        WriteVariable(kPasswordVariableName, gPasswordVariableGuid, VARIABLE_NV_BS, current->Bytes());
    if (!IsRefusedWrite(status)) RETURN_IF_ERROR(status);
  }
  TakeSaved();
  return EFI_SUCCESS;
}
