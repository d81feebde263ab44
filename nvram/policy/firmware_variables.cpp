#include "nvram/policy/firmware_variables.h"

#include <algorithm>

#include "lib/variables.h"
#include "nvram/auth/secure_boot.h"
#include "nvram/mailbox.h"
#include "nvram/store/keep_lists.h"
#include "nvram/variable_guids.h"
#include "protocol/fw_update.h"
#include "protocol/secure_boot.h"
#include "protocol/setup_engine.h"
#include "protocol/setup_services.h"
#include "record/cbs_records.h"
#include "record/cpu_records.h"
#include "record/memory_capabilities.h"
#include "record/pci_variables.h"
#include "record/sensor_settings.h"
#include "record/setup_data.h"
#include "record/tuning_block.h"
#include "record/ui_settings.h"

namespace {

using enum NvramWritable;
using enum NvramOtherForm;

// The switches waive a check of the next update, so a copy that is not the tool's counts for nothing. The records'
// defaults are the drivers' own, and the stores' come from "StdDefaults" or the forms.
// clang-format off
constexpr NvramFirmwareVariable kTable[] = {
    // Rights and secrets.
    {.Name = kPasswordVariableName, .Vendor = &gPasswordVariableGuid, .Attributes = VARIABLE_NV_BS,
     .Until = UntilReadyToBoot, .OtherForm = StoreAgain, .Spare = kPasswordSpareName},
    {.Name = kPasswordSpareName, .Vendor = &gPasswordVariableGuid, .Attributes = VARIABLE_NV_BS,
     .Until = UntilReadyToBoot, .OtherForm = Delete},
    {.Name = u"NoId", .Vendor = &gNoIdVariableGuid, .Attributes = VARIABLE_NV_BS,
     .Until = UntilReadyToBoot, .OtherForm = Delete, .DeleteAlwaysOpen = true},
    {.Name = u"KeepDmi", .Vendor = &gKeepDmiVariableGuid, .Attributes = VARIABLE_NV_BS,
     .Until = UntilReadyToBoot, .OtherForm = Delete, .DeleteAlwaysOpen = true},
    {.Name = kSystemAccessName, .Vendor = &gSystemAccessGuid, .Attributes = VARIABLE_BS,
     .Until = UntilReadyToBoot, .OtherForm = Delete},
    {.Name = kSecureBootSetupName, .Vendor = &gSecureBootSetupGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = UntilReadyToBoot, .OtherForm = StoreAgainUnlessSigned},

    // The processor and memory options, which hold the owner's security choices.
    {.Name = kCbsVariableRpl, .Vendor = &gCbsVariableGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = UntilExitBootServices, .OtherForm = StoreAgainUnlessSigned},
    {.Name = kCbsVariablePhx, .Vendor = &gCbsVariableGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = UntilExitBootServices, .OtherForm = StoreAgainUnlessSigned},
    // Where the S3 resume page is, with the MSRs that a resume loads, the SMM base and mask among them. The processor
    // driver stores it in its ReadyToBoot handler, which may run after the variable driver has heard of ReadyToBoot.
    {.Name = kCpuS3ResumeName, .Vendor = &gCpuS3ResumeGuid, .Attributes = VARIABLE_NV_BS,
     .Until = UntilExitBootServices, .OtherForm = StoreAgainUnlessSigned},

    // Open to every phase, the operating system's tuning application among them, in this form only.
    {.Name = kSetupVariableName, .Vendor = &gSetupVariableGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = Always, .OtherForm = StoreAgainUnlessSigned, .Size = sizeof(SETUP_DATA)},
    {.Name = u"UsbSupport", .Vendor = &gSetupVariableGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = Always, .OtherForm = StoreAgainUnlessSigned},
    {.Name = u"NetworkStackVar", .Vendor = &gNetworkStackVariableGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = Always, .OtherForm = StoreAgainUnlessSigned},
    {.Name = kAodVariableRpl, .Vendor = &gAodVariableGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = Always, .OtherForm = StoreAgainUnlessSigned},
    {.Name = u"AodSetupRplLast", .Vendor = &gAodVariableGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = Always, .OtherForm = StoreAgainUnlessSigned},
    {.Name = kAodVariablePhx, .Vendor = &gAodVariableGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = Always, .OtherForm = StoreAgainUnlessSigned},
    {.Name = u"AodSetupPhxLast", .Vendor = &gAodVariableGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = Always, .OtherForm = StoreAgainUnlessSigned},
    {.Name = kAodCoreInfoVariable, .Vendor = &gAodVariableGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = Always, .OtherForm = StoreAgainUnlessSigned},
    {.Name = kX3dModeVariable, .Vendor = &gX3dModeVariableGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = Always, .OtherForm = StoreAgainUnlessSigned},
    {.Name = kX3dModeChoiceVariable, .Vendor = &gX3dModeVariableGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = Always, .OtherForm = StoreAgainUnlessSigned},
    {.Name = kX3dSwitchControlVariable, .Vendor = &gX3dModeVariableGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = Always, .OtherForm = StoreAgainUnlessSigned},
    {.Name = kSensorSettingsVariableName, .Vendor = &gSensorSettingsVariableGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = Always, .OtherForm = StoreAgainUnlessSigned},
    {.Name = kTuningBlockAddressVariableName, .Vendor = &gTuningBlockAddressVariableGuid,
     .Attributes = VARIABLE_NV_BS_RT, .Until = Always, .OtherForm = StoreAgainUnlessSigned},
    {.Name = kUiSettingsVariable, .Vendor = &gUiSettingsVariableGuid, .Attributes = VARIABLE_NV_BS,
     .Until = Always, .OtherForm = StoreAgain},
    {.Name = kUiSettingsCrcVariable, .Vendor = &gUiSettingsVariableGuid, .Attributes = VARIABLE_NV_BS,
     .Until = Always, .OtherForm = StoreAgain},
    {.Name = kUiDriveOrderVariable, .Vendor = &gUiSettingsVariableGuid, .Attributes = VARIABLE_NV_BS,
     .Until = Always, .OtherForm = StoreAgain},
    {.Name = {}, .Vendor = &gSetupProfileVariableGuid, .Attributes = VARIABLE_NV_BS,
     .Until = Always, .OtherForm = StoreAgainUnlessSigned},
    {.Name = kSetupCpuFeaturesName, .Vendor = &gSetupVariableGuid, .Attributes = VARIABLE_NV_BS,
     .Until = Always, .OtherForm = StoreAgainUnlessSigned},
    {.Name = {}, .Vendor = &gPciDeviceSetupGuid, .Attributes = VARIABLE_NV_BS,
     .Until = Always, .OtherForm = StoreAgainUnlessSigned},
    // Volatile: what is left of them from an earlier boot is nothing.
    {.Name = kPciOutOfResVariableName, .Vendor = &gPciOutOfResVariableGuid, .Attributes = VARIABLE_BS,
     .Until = Always, .OtherForm = Delete},
    {.Name = u"BootNowCount", .Vendor = &gBootNowCountVariableGuid, .Attributes = VARIABLE_BS,
     .Until = Always, .OtherForm = Delete},
    {.Name = kMemoryCapabilitiesVariableName, .Vendor = &gSetupVariableGuid, .Attributes = VARIABLE_BS,
     .Until = Always, .OtherForm = Delete},

    // What only the variable drivers write.
    {.Name = kMonotonicCounterName, .Vendor = &gFirmwareVendorVariableGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = Never, .OtherForm = OwnersStart, .Size = sizeof(uint32_t)},
    {.Name = {}, .Vendor = &gNvramSmmCommGuid, .Attributes = VARIABLE_BS,
     .Until = Never, .OtherForm = OwnersStart},
    {.Name = kDeploymentModeName, .Vendor = &gDeploymentModeNvGuid, .Attributes = VARIABLE_NV_BS_RT,
     .Until = Never, .OtherForm = StoreAgainUnlessSigned},
    {.Name = kVendorKeysNvName, .Vendor = &gVendorKeysNvGuid, .Attributes = VARIABLE_NV_BS,
     .Until = Never, .OtherForm = StoreAgainUnlessSigned},
    {.Name = kPreBootPhaseName, .Vendor = &gSecureBootSetupGuid, .Attributes = VARIABLE_BS_RT,
     .Until = Never, .OtherForm = Delete},
};
// clang-format on

}  // namespace

bool NvramFirmwareVariable::MayBeChangedIn(NvramBootPhase phase) const {
  switch (Until) {
    case UntilReadyToBoot: return phase < NvramBootPhase::PastReadyToBoot;
    case UntilExitBootServices: return phase < NvramBootPhase::PastExitBootServices;
    case Always: return true;
    case Never: return false;
  }
  return false;
}

const NvramFirmwareVariable* NvramFindFirmwareVariable(VariableName name, const EFI_GUID& vendor) {
  const auto entry = std::ranges::find_if(kTable, [&](const NvramFirmwareVariable& candidate) {
    return *candidate.Vendor == vendor && (candidate.Name.empty() || VariableName(candidate.Name) == name);
  });
  return entry != std::end(kTable) ? entry : nullptr;
}

std::span<const NvramFirmwareVariable> NvramFirmwareVariables() { return kTable; }
