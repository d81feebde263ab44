#include "nvram/auth/secure_boot_filters.h"

#include <algorithm>

#include "lib/hardware.h"
#include "nvram/auth/secure_boot.h"
#include "nvram/auth/variable_class.h"
#include "nvram/services/read.h"
#include "nvram/services/write.h"
#include "nvram/variable_guids.h"
#include "protocol/secure_boot.h"

namespace {

constexpr uint8_t kCmosUnlockIndex = 0x53;
constexpr uint8_t kCmosUnlockOnce = 0x80;

constexpr std::u16string_view kReadOnlyGlobals[] = {
    u"SetupMode",  u"SecureBoot", u"VendorKeys", u"SignatureSupport", u"dbDefault",  u"devdbDefault",
    u"dbxDefault", u"dbtDefault", u"dbrDefault", u"PKDefault",        u"KEKDefault",
};

bool TakeCmosUnlock() {
  const uint8_t value = CmosRead(CmosPorts::Standard, kCmosUnlockIndex);
  if (!(value & kCmosUnlockOnce)) return false;
  CmosWrite(CmosPorts::Standard, kCmosUnlockIndex, value & ~kCmosUnlockOnce);
  return true;
}

bool IsReadOnly(const SetVariableRequest& request) {
  if (*request.Guid == gEfiGlobalVariableGuid) {
    return std::ranges::count(kReadOnlyGlobals, std::u16string_view(request.Name)) != 0;
  }
  return request.Names(kDeploymentModeName, gDeploymentModeNvGuid) ||
         request.Names(kVendorKeysNvName, gVendorKeysNvGuid);
}

}  // namespace

EFI_STATUS SecureBootFilterSetupWrite(const SetVariableRequest& request) {
  if (!request.Names(kSecureBootSetupName, gSecureBootSetupGuid)) return EFI_UNSUPPORTED;
  // The CMOS bit is set as easily as the variable is written, by whatever runs from then on.
  if (!SecureBootSetupMayRun()) return EFI_WRITE_PROTECTED;
  const bool allowed =
      TakeCmosUnlock() || (AuthVarCheckSystemAccess() && request.DataSize == sizeof(SECURE_BOOT_SETUP));
  return allowed ? EFI_UNSUPPORTED : EFI_WRITE_PROTECTED;
}

EFI_STATUS SecureBootFilterSystemAccess(const SetVariableRequest& request) {
  if (!request.Names(kSystemAccessName, gSystemAccessGuid)) return EFI_UNSUPPORTED;
  return SecureBootSetupMayRun() ? EFI_UNSUPPORTED : EFI_WRITE_PROTECTED;
}

EFI_STATUS SecureBootFilterKeyWrite(const SetVariableRequest& request) {
  const AUTH_CLASS kind = AuthVarClassify(request);
  if (kind == AUTH_CLASS_PRIVATE) return EFI_UNSUPPORTED;
  RETURN_IF_ERROR(NvramSetVariableCore(request));
  // The key is stored, and the write answers that it took effect. What follows only brings the reported state up to
  // date; where it fails (a flash write that does not take, which the store reports itself), the next start puts the
  // mode right, since it takes the mode from whether the platform key is there.
  static_cast<void>(SecureBootUpdateVendorKeys());
  if (kind == AUTH_CLASS_PK) static_cast<void>(SecureBootUpdateAfterPkChange());
  return EFI_SUCCESS;
}

EFI_STATUS SecureBootFilterModeWrite(const SetVariableRequest& request) {
  const bool audit = request.Names(u"AuditMode", gEfiGlobalVariableGuid);
  if (!audit && !request.Names(u"DeployedMode", gEfiGlobalVariableGuid)) return EFI_UNSUPPORTED;
  if (NvramAtRuntime()) return EFI_WRITE_PROTECTED;
  if (request.DataSize != 1 || request.Attributes == 0 || request.Bytes()[0] > 1) return EFI_INVALID_PARAMETER;

  const FoundVariable current = NvramFindVariable(request.Name, *request.Guid);
  if (!current) return EFI_NOT_FOUND;
  if (SameBytes(current.Data(), request.Bytes())) return EFI_SUCCESS;
  if (!audit) return SecureBootToggleDeployedMode();
  // From user mode, audit mode gives up the platform key. Once boot options may run, any of them could ask for that.
  if (SecureBootIsPkPresent() && !SecureBootSetupMayRun()) return EFI_WRITE_PROTECTED;
  return SecureBootRequestAuditMode();
}

EFI_STATUS SecureBootFilterReadOnly(const SetVariableRequest& request) {
  if (!IsReadOnly(request)) return EFI_UNSUPPORTED;
  return NvramAtRuntime() || NvramFindVariable(request.Name, *request.Guid) ? EFI_WRITE_PROTECTED : EFI_UNSUPPORTED;
}
