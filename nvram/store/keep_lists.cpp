#include "nvram/store/keep_lists.h"

#include <algorithm>

#include "nvram/store/defaults.h"
#include "nvram/variable_guids.h"
#include "uefi/system_table.h"

namespace {

struct NamedVariable {
  std::u16string_view Name;
  EFI_GUID Guid;
};

constexpr std::u16string_view kAnyName = u"*";
constexpr EFI_GUID kOsVendorGuid = Guid("77FA9ABD-0359-4D32-BD60-28F4E78F784B");
constexpr EFI_GUID kHiiExportGuid = Guid("1B838190-4625-4EAD-ABC9-CD5E6AF18FE0");
constexpr EFI_GUID kAnyNameVendors[] = {Guid("4B3082A3-80C6-4D7E-9CD0-583917265DF1"),
                                        Guid("B05E6B5F-6ED8-4015-B5C5-B1049FAF3E5B")};

constexpr NamedVariable kPreserved[] = {
    {u"KEK", gEfiGlobalVariableGuid},
    {u"PK", gEfiGlobalVariableGuid},
    {kAnyName, gEfiImageSecurityDatabaseGuid},
    {u"SecureBootSetup", gSecureBootSetupGuid},
    {kAnyName, kOsVendorGuid},
    {u"ConIn", gEfiGlobalVariableGuid},
    {u"ConOut", gEfiGlobalVariableGuid},
    {u"MemoryOverwriteRequestControl", gEfiMemoryOverwriteControlDataGuid},
    {u"MemoryOverwriteRequestControlLock", gEfiMemoryOverwriteRequestControlLockGuid},
    {u"HiiDBSize", kHiiExportGuid},
    {u"HiiDB", kHiiExportGuid},
    {u"TlsCaCertificate", Guid("FD2340D0-3DAB-4349-A6C7-3B4F12B48EAE")},
    {u"NetworkStackVar", gNetworkStackVariableGuid},
    {u"DeploymentModeNv", gDeploymentModeNvGuid},
    {u"VendorKeysNv", gVendorKeysNvGuid},
    {kMonotonicCounterName, gFirmwareVendorVariableGuid},
    {kAnyName, kAnyNameVendors[0]},
    {kAnyName, kAnyNameVendors[1]},
};

bool IsPreservedNonOsVendorVariable(VariableName name, const EFI_GUID& guid) {
  return guid != kOsVendorGuid && IsPreservedVariable(name, guid);
}

bool IsDefaultsOrOverlayVariable(VariableName name, const EFI_GUID& guid) {
  return IsDefaultsImageVariable(name, guid) ||
         std::ranges::any_of(gNvramState.List(), [&](const NVRAM_STORE_DESCRIPTOR& store) {
           return store.IsOverlay() && NvramFindInStore(name, guid, store);
         });
}

}  // namespace

bool IsPreservedVariable(VariableName name, const EFI_GUID& guid) {
  return std::ranges::any_of(kPreserved, [&](const NamedVariable& entry) {
    return entry.Guid == guid && (entry.Name == kAnyName || name == entry.Name);
  });
}

bool IsPreservedVendorWithAnyName(const EFI_GUID& guid) {
  return std::ranges::find(kAnyNameVendors, guid) != std::end(kAnyNameVendors);
}

bool IsFirmwareVendorVariable(const EFI_GUID& guid) { return guid == gFirmwareVendorVariableGuid; }

bool IsEssentialVariable(VariableName name, const EFI_GUID& guid) {
  return IsPreservedNonOsVendorVariable(name, guid) || IsFirmwareVendorVariable(guid) ||
         IsDefaultsOrOverlayVariable(name, guid);
}
