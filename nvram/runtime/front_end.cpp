#include "nvram/runtime/front_end.h"

#include "lib/protocols.h"
#include "nvram/runtime/critical_section.h"
#include "nvram/runtime/smm_client.h"
#include "nvram/services/own_variables.h"
#include "nvram/services/read.h"
#include "nvram/services/validation.h"
#include "nvram/services/write.h"
#include "nvram/store/defaults.h"

constinit RuntimeFrontEnd gFrontEnd{};

namespace {

constexpr EDKII_VARIABLE_LOCK_PROTOCOL kVariableLock = {.RequestToLock = NvramRtRequestVariableLock};

constexpr EDKII_VAR_CHECK_PROTOCOL kVarCheck = {.RegisterSetVariableCheckHandler = NvramRtRegisterCheckHandlerStub,
                                                .VariablePropertySet = NvramRtSmmPropertySet,
                                                .VariablePropertyGet = NvramRtSmmPropertyGet};

void AdoptCopiedImage(NVRAM_STORE_DESCRIPTOR& store) {
  NvramReloadStore(store);
  NvramRefreshAfterReplacement(store);
}

// Catches up with the images that the SMM driver has copied over this driver's stores, which it may have done
// even if it then failed to take over.
void NvramRtApplySmmSync() {
  if (gFrontEnd.ReadsThroughSmm) return;
  if (gFrontEnd.WritesThroughSmm && gFrontEnd.Sync.OutOfStep != 0) {
    gFrontEnd.ReadsThroughSmm = true;
    return;
  }
  const uint8_t copied = std::exchange(gFrontEnd.Sync.CopiedBack, 0);
  if (copied & NVRAM_SYNC_WORD::kNonVolatile) AdoptCopiedImage(*gNvramState.NvStore);
  if (copied & NVRAM_SYNC_WORD::kVolatile) AdoptCopiedImage(*gNvramState.VolatileStore);
}

EFI_STATUS NvramRtGetPeiHobVariable(const PeiVariableStore& store, VariableName name, const EFI_GUID& guid,
                                    uint32_t* attributes, size_t* dataSize, void* data) {
  PeiVariableReader reader = TRY(PeiVariableReader::Open(store));
  while (const std::optional<PeiVariable> variable = reader.Next()) {
    if (variable->Name == name && variable->Guid == guid) {
      return NvramDeliverValue(variable->Data, variable->Attributes, attributes, dataSize, data);
    }
  }
  return EFI_NOT_FOUND;
}

}  // namespace

EFI_STATUS NvramRtGetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* dataSize,
                              void* data) {
  RETURN_IF_ERROR(CsEnter());
  const ScopeExit leave(CsLeave);
  NvramRtApplySmmSync();
  const EFI_STATUS status = gFrontEnd.ReadsThroughSmm ? NvramRtSmmGetVariable(name, guid, attributes, dataSize, data)
                                                      : NvramGetVariable(name, guid, attributes, dataSize, data);
  if (status != EFI_NOT_FOUND || !gFrontEnd.PeiStore) return status;
  return NvramRtGetPeiHobVariable(*gFrontEnd.PeiStore, name, *guid, attributes, dataSize, data);
}

EFI_STATUS NvramRtGetNextVariableName(size_t* nameSize, char16_t* name, EFI_GUID* guid) {
  RETURN_IF_ERROR(CsEnter());
  const ScopeExit leave(CsLeave);
  NvramRtApplySmmSync();
  return gFrontEnd.ReadsThroughSmm ? NvramRtSmmGetNextVariableName(nameSize, name, guid)
                                   : NvramGetNextVariableName(nameSize, name, guid);
}

EFI_STATUS NvramRtSetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                              const void* data) {
  RETURN_IF_ERROR(CsEnter());
  const ScopeExit leave(CsLeave);
  NvramRtApplySmmSync();  // validation reads variables too
  if (!gFrontEnd.WritesThroughSmm) return NvramSetVariable(name, guid, attributes, dataSize, data);

  // This spares a bad request its SMI, but cannot be judged from stores that are out of date.
  if (!gFrontEnd.ReadsThroughSmm) RETURN_IF_ERROR(NvramValidateSetVariable({name, guid, attributes, dataSize, data}));
  return NvramRtSmmSetVariable(name, guid, attributes, dataSize, data);
}

EFI_STATUS NvramRtAdvanceHighCount(uint32_t* high) {
  RETURN_IF_ERROR(CsEnter());
  const ScopeExit leave(CsLeave);
  NvramRtApplySmmSync();
  return gFrontEnd.WritesThroughSmm ? NvramRtSmmAdvanceHighCount(high) : NvramAdvanceHighCount(high);
}

EFI_STATUS NvramRtQueryVariableInfo(uint32_t attributes, uint64_t* maximumStorage, uint64_t* remainingStorage,
                                    uint64_t* maximumVariableSize) {
  if (gFrontEnd.Uefi270 && (attributes & EFI_VARIABLE_AUTHENTICATED_WRITE_ACCESS)) return EFI_UNSUPPORTED;
  NvramRtApplySmmSync();
  return gFrontEnd.ReadsThroughSmm
             ? NvramRtSmmQueryVariableInfo(attributes, maximumStorage, remainingStorage, maximumVariableSize)
             : NvramQueryVariableInfo(attributes, maximumStorage, remainingStorage, maximumVariableSize);
}

void NvramRtInstallLockProtocols() {
  gFrontEnd.PeiStore.reset();
  gFrontEnd.WritesThroughSmm = true;
  EFI_HANDLE handle = nullptr;
  InstallProtocol(handle, gEdkiiVariableLockProtocolGuid, &kVariableLock);
  InstallProtocol(handle, gEdkiiVarCheckProtocolGuid, &kVarCheck);
}
