#include "nvram/runtime/secure_boot_runtime.h"

#include "lib/module.h"
#include "lib/protocols.h"
#include "nvram/auth/secure_boot.h"
#include "nvram/auth/signatures.h"
#include "nvram/runtime/critical_section.h"
#include "nvram/runtime/front_end.h"
#include "nvram/runtime/smm_client.h"
#include "nvram/services/write.h"
#include "protocol/secure_boot.h"
#include "uefi/event_groups.h"

namespace {

void AuthVarLocateCryptoNotifyRt(EFI_EVENT event, void*) {
  gAuthCrypto = FindProtocol<AUTH_CRYPTO_PROTOCOL>(gAuthCryptoProtocolGuid);
  if (gAuthCrypto != nullptr) gBS->CloseEvent(event);
}

// "AuthVarPreBootPhase" is the drivers' own: this driver stores it past the filters, or hands the phase on to the SMM
// driver once that one owns the writes.
EFI_STATUS StorePreBootPhase(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                             const void* data) {
  RETURN_IF_ERROR(CsEnter());
  const ScopeExit leave(CsLeave);
  if (gFrontEnd.WritesThroughSmm) {
    return dataSize == sizeof(PreBootPhase) ? NvramRtSmmEnterPreBootPhase(*static_cast<const uint8_t*>(data))
                                            : EFI_INVALID_PARAMETER;
  }
  return NvramSetDriverVariable({name, guid, attributes, dataSize, data});
}

void AuthVarPhaseSignalNotify(EFI_EVENT event, void*) {
  gBS->CloseEvent(event);
  SecureBootEnterPhase(PreBootPhase::Final, StorePreBootPhase);
}

void AuthVarReadyToBootNotify(EFI_EVENT event, void*) {
  gBS->CloseEvent(event);
  SecureBootEnterPhase(PreBootPhase::Over, StorePreBootPhase);
}

EFI_TIME CurrentTimeStamp() {
  EFI_TIME now;
  if (IsError(gRT->GetTime(&now, nullptr))) return kFixedTimeStamp;
  return {now.Year, now.Month, now.Day, now.Hour, now.Minute, now.Second};
}

}  // namespace

void AuthVarInitRt() {
  // Also without the secure-boot state: the end of the phase ends what "SystemAccess" can allow.
  (void)OnEventGroup(gEfiEventReadyToBootGuid, AuthVarReadyToBootNotify);
  if (IsError(SecureBootInitModesRt())) return;
  gAuthCrypto = FindProtocol<AUTH_CRYPTO_PROTOCOL>(gAuthCryptoProtocolGuid);
  // Without one of these events a signed write is refused, or a phase goes unreported. The services still work.
  if (gAuthCrypto == nullptr) (void)OnProtocolInstalled(gAuthCryptoProtocolGuid, AuthVarLocateCryptoNotifyRt);
  (void)OnProtocolInstalled(gAuthVarPhaseSignalProtocolGuid, AuthVarPhaseSignalNotify);
}

void AuthVarConvertPointersRt() {
  if (gAuthCrypto == nullptr) return;
  ConvertAddress(gAuthCrypto->Rsa2048Verify);
  ConvertAddress(gAuthCrypto->Pkcs7Operation);
  ConvertAddress(gAuthCrypto->HashFragments);
  for (void*& slot : gAuthCrypto->Reserved) ConvertAddress(slot);
  ConvertAddress(gAuthCrypto);
}

// This happens inside a SetVariable call, which holds the critical section, so it goes past the front end.
EFI_STATUS SecureBootDeletePk() {
  return AuthVarDeleteAuthenticated(u"PK", gEfiGlobalVariableGuid, CurrentTimeStamp(), NvramSetVariable);
}
