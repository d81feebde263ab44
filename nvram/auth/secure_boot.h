// The secure-boot mode, the variables that report it, and the board's rule for changing keys without a signature.
#pragma once

#include "nvram/services/request.h"

enum SECURE_BOOT_MODE : uint8_t {
  SECURE_BOOT_MODE_USER,
  SECURE_BOOT_MODE_SETUP,
  SECURE_BOOT_MODE_AUDIT,
  SECURE_BOOT_MODE_DEPLOYED,
};

// The value of "AuthVarPreBootPhase". "SecureBoot" follows the platform key only in the early phase.
enum class PreBootPhase : uint8_t { Over = 0, Early = 1, Final = 2 };

// The user's choices, in "SecureBootSetup".
struct SECURE_BOOT_SETUP {
  uint8_t SecureBootWanted;
  uint8_t UnsignedChangesWanted;
  uint8_t Reserved[5];
};
static_assert(sizeof(SECURE_BOOT_SETUP) == 7);

inline constexpr char16_t kSecureBootSetupName[] = u"SecureBootSetup";
inline constexpr char16_t kDeploymentModeName[] = u"DeploymentModeNv";
inline constexpr char16_t kVendorKeysNvName[] = u"VendorKeysNv";
inline constexpr char16_t kPreBootPhaseName[] = u"AuthVarPreBootPhase";  // under gSecureBootSetupGuid

// For the driver that starts first: settles the mode and writes the variables that report it.
EFI_STATUS SecureBootInitModesRt();
// For the driver that takes the stores over: only reads. Answers whether "VendorKeysNv" was found.
EFI_STATUS SecureBootSmmInit();

// `setVariable` is the way by which this driver's writes reach every reader.
void SecureBootEnterPhase(PreBootPhase phase, EFI_SET_VARIABLE setVariable);

bool SecureBootIsPkPresent();
// Whether the setup may still be running. From ReadyToBoot on, boot options run, and any of them could have stored
// "SystemAccess" or set the CMOS bit that unlocks "SecureBootSetup": neither proves an administrator then.
bool SecureBootSetupMayRun();
// An administrator is in the setup, and has allowed key changes without signatures.
bool AuthVarCheckSystemAccess();
bool AuthVarCheckSecureBootSetup();
bool AuthVarIsUnsignedChangeAllowed();

// Someone asks to change "AuditMode" or "DeployedMode" to its other value.
EFI_STATUS SecureBootRequestAuditMode();
EFI_STATUS SecureBootToggleDeployedMode();

// After a successful write of any key variable, and then of "PK".
EFI_STATUS SecureBootUpdateVendorKeys();
EFI_STATUS SecureBootUpdateAfterPkChange();

// Deletes a time-based variable with a descriptor that has no signature. One that does not exist counts as deleted.
// Each driver defines the second, which the change to audit mode calls, by means of the first.
EFI_STATUS AuthVarDeleteAuthenticated(const char16_t* name, const EFI_GUID& guid, const EFI_TIME& timeStamp,
                                      EFI_SET_VARIABLE setVariable);
EFI_STATUS SecureBootDeletePk();

// The time stamp for that, where there is no clock to ask.
inline constexpr EFI_TIME kFixedTimeStamp = {.Year = 2026, .Month = 2, .Day = 6, .Hour = 9, .Minute = 59, .Second = 27};
