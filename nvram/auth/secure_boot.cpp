#include "nvram/auth/secure_boot.h"

#include "lib/variables.h"
#include "nvram/auth/signature_lists.h"
#include "nvram/services/read.h"
#include "nvram/services/write.h"
#include "nvram/variable_guids.h"
#include "protocol/secure_boot.h"

namespace {

struct ModeRow {
  uint8_t AuditMode;
  uint8_t DeployedMode;
  uint8_t SetupMode;
  bool AuditModeLocked;
  bool DeployedModeLocked;
};

// By SECURE_BOOT_MODE.
constexpr ModeRow kModes[] = {
    {},
    {.SetupMode = 1, .DeployedModeLocked = true},
    {.AuditMode = 1, .SetupMode = 1, .AuditModeLocked = true, .DeployedModeLocked = true},
    {.DeployedMode = 1, .AuditModeLocked = true, .DeployedModeLocked = true},
};

struct SecureBootState {
  SECURE_BOOT_MODE Mode = SECURE_BOOT_MODE_USER;
  PreBootPhase Phase = PreBootPhase::Early;
  uint8_t VendorKeys = 1;
  bool DeletingPkForAudit = false;
};

constinit SecureBootState gState;

// Stored while user mode gives up the platform key on its way to audit mode, which takes two writes. Whoever starts
// next finds the key still there, and so user mode, or gone, and so audit mode; never the key in audit mode, which a
// start takes for an enrolment that was cut short.
constexpr uint8_t kLeavingUserForAudit = 4;

std::optional<uint8_t> FindByte(VariableName name, const EFI_GUID& guid) {
  const FoundVariable found = NvramFindVariable(name, guid);
  return found && !found.Data().empty() ? std::optional(found.Data()[0]) : std::nullopt;
}

EFI_STATUS WriteByte(const char16_t* name, const EFI_GUID& guid, uint32_t attributes, uint8_t value) {
  return NvramSetDriverVariable({name, &guid, attributes, sizeof(value), &value});
}

// In place where possible, because a volatile variable cannot be written once boot services have ended.
EFI_STATUS SecureBootSetGlobalByte(const char16_t* name, uint8_t value) {
  NVRAM_STORE_DESCRIPTOR& store = *gNvramState.VolatileStore;
  const FoundVariable found = NvramFindVariable(name, gEfiGlobalVariableGuid);
  if (!found || &found.Head.Store() != &store || found.Data().size() != sizeof(value)) {
    return WriteByte(name, gEfiGlobalVariableGuid, VARIABLE_BS_RT, value);
  }
  found.Data()[0] = value;
  store.Changed = true;
  return EFI_SUCCESS;
}

SECURE_BOOT_SETUP SecureBootReadSetupVariable() {
  SECURE_BOOT_SETUP setup{};
  size_t size = sizeof(setup);
  NvramGetVariable(kSecureBootSetupName, &gSecureBootSetupGuid, nullptr, &size, &setup);
  return setup;
}

std::optional<SECURE_BOOT_MODE> StoredMode() {
  const std::optional<uint8_t> mode = FindByte(kDeploymentModeName, gDeploymentModeNvGuid);
  if (mode == kLeavingUserForAudit) return SecureBootIsPkPresent() ? SECURE_BOOT_MODE_USER : SECURE_BOOT_MODE_AUDIT;
  return mode && *mode < std::size(kModes) ? std::optional(static_cast<SECURE_BOOT_MODE>(*mode)) : std::nullopt;
}

// The mode that goes with the platform key being there or not.
SECURE_BOOT_MODE Reconciled(SECURE_BOOT_MODE mode) {
  if (!SecureBootIsPkPresent()) return mode == SECURE_BOOT_MODE_AUDIT ? mode : SECURE_BOOT_MODE_SETUP;
  if (mode == SECURE_BOOT_MODE_SETUP) return SECURE_BOOT_MODE_USER;
  return mode == SECURE_BOOT_MODE_AUDIT ? SECURE_BOOT_MODE_DEPLOYED : mode;
}

EFI_STATUS SecureBootSetDeploymentMode(SECURE_BOOT_MODE mode) {
  RETURN_IF_ERROR(WriteByte(kDeploymentModeName, gDeploymentModeNvGuid, VARIABLE_NV_BS_RT, mode));
  gState.Mode = mode;
  return EFI_SUCCESS;
}

EFI_STATUS ReportMode() {
  const ModeRow& row = kModes[gState.Mode];
  RETURN_IF_ERROR(SecureBootSetGlobalByte(u"AuditMode", row.AuditMode));
  RETURN_IF_ERROR(SecureBootSetGlobalByte(u"DeployedMode", row.DeployedMode));
  return SecureBootSetGlobalByte(u"SetupMode", row.SetupMode);
}

EFI_STATUS ReportSecureBoot() {
  const bool enforced = SecureBootIsPkPresent() && SecureBootReadSetupVariable().SecureBootWanted == 1;
  return SecureBootSetGlobalByte(u"SecureBoot", enforced ? 1 : 0);
}

EFI_STATUS DeletePkForAudit() {
  if (!NvramFindVariable(u"PK", gEfiGlobalVariableGuid)) return EFI_NOT_FOUND;
  gState.DeletingPkForAudit = true;
  const EFI_STATUS status = SecureBootDeletePk();
  gState.DeletingPkForAudit = false;
  return status;
}

EFI_STATUS SecureBootTransition(SECURE_BOOT_MODE target) {
  const bool givesUpPk = gState.Mode == SECURE_BOOT_MODE_USER && target == SECURE_BOOT_MODE_AUDIT;
  if (givesUpPk) {
    RETURN_IF_ERROR(WriteByte(kDeploymentModeName, gDeploymentModeNvGuid, VARIABLE_NV_BS_RT, kLeavingUserForAudit));
    gState.Mode = target;  // what the deletion of the key has to see
    if (const EFI_STATUS status = DeletePkForAudit(); IsError(status)) {
      gState.Mode = SECURE_BOOT_MODE_USER;
      SecureBootSetDeploymentMode(SECURE_BOOT_MODE_USER);
      return status;
    }
    // Without the key, whoever starts next finds audit mode: the change has taken effect, whatever follows.
    static_cast<void>(SecureBootSetDeploymentMode(target));
  } else {
    RETURN_IF_ERROR(SecureBootSetDeploymentMode(target));
  }
  // What is reported follows what is stored, and may lag behind it only until the next start.
  static_cast<void>(ReportMode());
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS SecureBootInitModesRt() {
  const std::optional<SECURE_BOOT_MODE> stored = StoredMode();
  gState = {.Mode = Reconciled(stored.value_or(SECURE_BOOT_MODE_SETUP))};
  if (FindByte(kDeploymentModeName, gDeploymentModeNvGuid) != gState.Mode) {
    RETURN_IF_ERROR(SecureBootSetDeploymentMode(gState.Mode));
  }
  RETURN_IF_ERROR(ReportMode());
  RETURN_IF_ERROR(WriteByte(kPreBootPhaseName, gSecureBootSetupGuid, VARIABLE_BS_RT, std::to_underlying(gState.Phase)));
  RETURN_IF_ERROR(ReportSecureBoot());
  RETURN_IF_ERROR(NvramSetVariableCore({u"SignatureSupport", &gEfiGlobalVariableGuid, VARIABLE_BS_RT,
                                        sizeof(kSupportedSignatureTypes), kSupportedSignatureTypes}));

  if (const std::optional<uint8_t> vendorKeys = FindByte(kVendorKeysNvName, gVendorKeysNvGuid)) {
    gState.VendorKeys = *vendorKeys;
  } else {
    RETURN_IF_ERROR(WriteByte(kVendorKeysNvName, gVendorKeysNvGuid, VARIABLE_NV_BS, gState.VendorKeys));
  }
  return SecureBootSetGlobalByte(u"VendorKeys", gState.VendorKeys);
}

EFI_STATUS SecureBootSmmInit() {
  const std::optional<uint8_t> vendorKeys = FindByte(kVendorKeysNvName, gVendorKeysNvGuid);
  gState = {.Mode = StoredMode().value_or(SECURE_BOOT_MODE_USER), .VendorKeys = vendorKeys.value_or(1)};
  return vendorKeys ? EFI_SUCCESS : EFI_NOT_FOUND;
}

void SecureBootEnterPhase(PreBootPhase phase, EFI_SET_VARIABLE setVariable) {
  // Once boot options may run, any of them could announce an earlier phase; none comes back.
  if (gState.Phase == PreBootPhase::Over) return;
  gState.Phase = phase;
  setVariable(kPreBootPhaseName, &gSecureBootSetupGuid, VARIABLE_BS_RT, sizeof(phase), &phase);
}

bool SecureBootIsPkPresent() {
  const FoundVariable pk = NvramFindVariable(u"PK", gEfiGlobalVariableGuid);
  return pk && (NvramReadAuthState(pk.Head).Flags & NVAR_EXT_TIME_BASED);
}

bool SecureBootSetupMayRun() { return !NvramPastReadyToBoot() && gState.Phase != PreBootPhase::Over; }

bool AuthVarCheckSystemAccess() {
  if (!SecureBootSetupMayRun()) return false;
  uint8_t access = SYSTEM_ACCESS_USER;
  size_t size = sizeof(access);
  uint32_t attributes = 0;
  // Anything stored could have been left by the operating system.
  return !IsError(NvramGetVariable(kSystemAccessName, &gSystemAccessGuid, &attributes, &size, &access)) &&
         attributes == VARIABLE_BS && access == SYSTEM_ACCESS_ADMINISTRATOR;
}

bool AuthVarCheckSecureBootSetup() { return SecureBootReadSetupVariable().UnsignedChangesWanted == 1; }

bool AuthVarIsUnsignedChangeAllowed() {
  if (NvramAtRuntime()) return false;
  // The deletion that ends an audit transition needs no administrator.
  return gState.DeletingPkForAudit || (AuthVarCheckSystemAccess() && AuthVarCheckSecureBootSetup());
}

EFI_STATUS SecureBootRequestAuditMode() {
  return kModes[gState.Mode].AuditModeLocked ? EFI_WRITE_PROTECTED : SecureBootTransition(SECURE_BOOT_MODE_AUDIT);
}

EFI_STATUS SecureBootToggleDeployedMode() {
  if (gState.Mode == SECURE_BOOT_MODE_DEPLOYED && AuthVarIsUnsignedChangeAllowed()) {
    return SecureBootTransition(SECURE_BOOT_MODE_USER);
  }
  return kModes[gState.Mode].DeployedModeLocked ? EFI_WRITE_PROTECTED : SecureBootTransition(SECURE_BOOT_MODE_DEPLOYED);
}

EFI_STATUS SecureBootUpdateVendorKeys() {
  if (gState.VendorKeys == 0 || kModes[gState.Mode].SetupMode != 0 || !AuthVarIsUnsignedChangeAllowed()) {
    return EFI_SUCCESS;
  }
  gState.VendorKeys = 0;
  RETURN_IF_ERROR(WriteByte(kVendorKeysNvName, gVendorKeysNvGuid, VARIABLE_NV_BS, 0));
  return SecureBootSetGlobalByte(u"VendorKeys", 0);
}

EFI_STATUS SecureBootUpdateAfterPkChange() {
  if (const SECURE_BOOT_MODE mode = Reconciled(gState.Mode); mode != gState.Mode) {
    RETURN_IF_ERROR(SecureBootTransition(mode));
  }
  return gState.Phase == PreBootPhase::Early ? ReportSecureBoot() : EFI_SUCCESS;
}

EFI_STATUS AuthVarDeleteAuthenticated(const char16_t* name, const EFI_GUID& guid, const EFI_TIME& timeStamp,
                                      EFI_SET_VARIABLE setVariable) {
  if (!NvramFindVariable(name, guid)) return EFI_SUCCESS;
  const EFI_VARIABLE_AUTHENTICATION_2 descriptor = {
      .TimeStamp = timeStamp,
      .AuthInfo = {{sizeof(WIN_CERTIFICATE_UEFI_GUID), WIN_CERT_REVISION, WIN_CERT_TYPE_EFI_GUID}, gEfiCertPkcs7Guid}};
  return setVariable(name, &guid, VARIABLE_NV_BS_RT | EFI_VARIABLE_TIME_BASED_AUTHENTICATED_WRITE_ACCESS,
                     sizeof(descriptor), &descriptor);
}
