// Start-up of NvramSmmDriver: it takes the stores over from the runtime driver, and offers its services inside SMM.

#include "lib/protocols.h"
#include "lib/smm.h"
#include "lib/variables.h"
#include "nvram/auth/secure_boot.h"
#include "nvram/auth/signatures.h"
#include "nvram/policy/var_check.h"
#include "nvram/policy/variable_policy.h"
#include "nvram/services/own_variables.h"
#include "nvram/services/read.h"
#include "nvram/services/write.h"
#include "nvram/smm/front_end.h"
#include "nvram/smm/pei_import.h"
#include "nvram/smm/runtime_copy.h"
#include "nvram/smm/smi_handler.h"
#include "nvram/smm/update.h"
#include "nvram/smm_messages.h"
#include "nvram/store/startup.h"
#include "nvram/variable_guids.h"
#include "protocol/smm_services.h"

namespace {

constexpr EFI_SMM_VARIABLE_PROTOCOL kTrustedVariables = {NvramGetVariable, NvramGetNextVariableName,
                                                         NvramSmmProtocolSetVariable, NvramQueryVariableInfo};
// For SMM code that acts on behalf of an outside caller.
constexpr EFI_SMM_VARIABLE_PROTOCOL kUntrustedVariables = {NvramGetVariable, NvramGetNextVariableName,
                                                           NvramSmmSetVariable, NvramQueryVariableInfo};
constexpr EDKII_SMM_VAR_CHECK_PROTOCOL kVarCheck = {VarCheckLibRegisterSetVariableCheckHandler,
                                                    VarCheckLibVariablePropertySet, VarCheckLibVariablePropertyGet};
constexpr EDKII_VARIABLE_POLICY_PROTOCOL kPolicies = {VARIABLE_POLICY_PROTOCOL_REVISION,
                                                      DisableVariablePolicy,
                                                      IsVariablePolicyEnabled,
                                                      RegisterVariablePolicy,
                                                      DumpVariablePolicy,
                                                      LockVariablePolicy};

EFI_STATUS AuthVarLocateCryptoNotify(const EFI_GUID*, void* interface, EFI_HANDLE) {
  if (gAuthCrypto == nullptr) gAuthCrypto = static_cast<AUTH_CRYPTO_PROTOCOL*>(interface);
  return EFI_SUCCESS;
}

EFI_STATUS NvramSmmReadyToBootNotify(const EFI_GUID*, void*, EFI_HANDLE) {
  NvramEnterBootPhase(NvramBootPhase::PastReadyToBoot);
  return EFI_SUCCESS;
}

EFI_STATUS AuthVarSmmReadyToBootNotify(const EFI_GUID*, void*, EFI_HANDLE) {
  SecureBootEnterPhase(PreBootPhase::Over, NvramSmmProtocolSetVariable);
  return EFI_SUCCESS;
}

void AnnounceHardwareErrorRecords() {
  constexpr char16_t kName[] = u"HwErrRecSupport";
  constexpr uint16_t kSupported = 1;
  NvramSetVariable(kName, &gEfiGlobalVariableGuid, VARIABLE_NV_BS_RT, sizeof(kSupported), &kSupported);
  NvramRequestVariableLock(kName, &gEfiGlobalVariableGuid);
}

// Makes the stores this driver's own, and tells the runtime driver to send its writes here.
EFI_STATUS TakeOver(const NVRAM_MAILBOX& mailbox) {
  NvramRemoveVariable(kNvramMailboxName, gNvramSmmCommGuid);
  AnnounceHardwareErrorRecords();
  NvramRequestVariableLock(kPeiVariableListName, &gFirmwareVendorVariableGuid);
  NvramImportPeiVariables();
  NvramSmmSyncRuntimeCopy();
  return mailbox.SwitchToSmm();
}

void FollowSecureBoot() {
  gAuthCrypto = FindSmmProtocol<AUTH_CRYPTO_PROTOCOL>(gSmmAuthCryptoProtocolGuid);
  if (gAuthCrypto == nullptr) (void)OnSmmProtocolInstalled(gSmmAuthCryptoProtocolGuid, AuthVarLocateCryptoNotify);
}

// Once the runtime driver depends on this one it must stay loaded, so nothing that fails here fails the start.
void NvramSmmInit() {
  (void)RegisterSmiHandler(gNvramSmmVariablePolicyProtocolGuid, NvramPolicySmiHandler);
  (void)OnSmmProtocolInstalled(gEfiSmmReadyToLockProtocolGuid, NvramSmmReadyToLockNotify);
  (void)OnSmmProtocolInstalled(gEdkiiSmmReadyToBootProtocolGuid, NvramSmmReadyToBootNotify);

  EFI_HANDLE handle = nullptr;
  InstallSmmProtocol(handle, gEfiSmmVariableProtocolGuid, &kTrustedVariables);
  InstallSmmProtocol(handle, gNvramSmmCommGuid, &kUntrustedVariables);
  InstallSmmProtocol(handle, gNvramUpdateProtocolGuid, &gNvramUpdateProtocol);
  InstallSmmProtocol(handle, gEdkiiSmmVarCheckProtocolGuid, &kVarCheck);
  InstallSmmProtocol(handle, gNvramSmmVariablePolicyProtocolGuid, &kPolicies);
  InstallProtocol(gSmmVariableWriteGuid, nullptr);
  InstallProtocol(gNvramSmmReadyProtocolGuid, nullptr);

  if (auto* services = static_cast<EFI_RUNTIME_SERVICES*>(FindSmmConfigurationTable(gSmmRuntimeServicesTableGuid))) {
    services->GetVariable = NvramGetVariable;
    services->GetNextVariableName = NvramGetNextVariableName;
    services->SetVariable = NvramSmmSetVariable;
    services->QueryVariableInfo = NvramQueryVariableInfo;
  }
}

EFI_STATUS NvramSmmEntry() {
  RETURN_IF_ERROR(BindSmm());
  const auto mailbox = TRY(ReadVariable<NVRAM_MAILBOX>(kNvramMailboxName, gNvramSmmCommGuid));
  NVRAM_LOCATION_HOB* location = NvramFindLocationHob();
  gNvramNewImageDeclined = mailbox.NewImageDeclined != 0;
  RETURN_IF_ERROR(NvramInitStores(location));
  if (location != nullptr) NvramFindFlashWindow(*location);
  RETURN_IF_ERROR(NvramSmmAdoptStores(mailbox));

  VarCheckLibInitialize();
  RETURN_IF_ERROR(InitVariablePolicyLib());
  const bool withSecureBoot = !IsError(SecureBootSmmInit());
  NvramSmiInitialize();
  EFI_HANDLE handler = TRY(RegisterSmiHandler(gNvramSmmCommGuid, NvramSmiHandler));
  if (const EFI_STATUS status = TakeOver(mailbox); IsError(status)) {
    gSmst->SmiHandlerUnRegister(handler);  // the driver is about to be unloaded
    return status;
  }
  if (withSecureBoot) FollowSecureBoot();
  // Also without the secure-boot state: the end of the phase ends what "SystemAccess" can allow.
  (void)OnSmmProtocolInstalled(gEdkiiSmmReadyToBootProtocolGuid, AuthVarSmmReadyToBootNotify);
  NvramSmmInit();
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS ModuleMain() { return NvramSmmEntry(); }
