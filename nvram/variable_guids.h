// Vendor GUIDs of the variables that the variable drivers themselves keep or guard.
#pragma once

#include "protocol/setup_services.h"
#include "uefi/base.h"

inline constexpr EFI_GUID gEfiImageSecurityDatabaseGuid = Guid("D719B2CB-3D3A-4596-A3BC-DAD00E67656F");
inline constexpr EFI_GUID gEfiDeviceSignatureDatabaseGuid = Guid("B9C2B4F4-BF5F-462D-8ADF-C5C70AC35DAD");
inline constexpr EFI_GUID gEfiHardwareErrorVariableGuid = Guid("414E6BDD-E47B-47CC-B244-BB61020CF516");
inline constexpr EFI_GUID gEfiMemoryTypeInformationGuid = Guid("4C19049F-4137-4DD3-9C10-8B97A83FFDFA");
inline constexpr EFI_GUID gEfiMemoryOverwriteControlDataGuid = Guid("E20939BE-32D4-41BE-A150-897F85D49829");
inline constexpr EFI_GUID gEfiMemoryOverwriteRequestControlLockGuid = Guid("BB983CCF-151D-40E1-A07B-4A17BE168292");

inline constexpr EFI_GUID gFirmwareVendorVariableGuid = Guid("01368881-C4AD-4B1D-B631-D57A8EC8DB6B");
inline constexpr EFI_GUID gNvramDefaultsGuid = Guid("4599D26F-1A11-49B8-B91F-858745CFF824");
inline constexpr EFI_GUID gSecureBootSetupGuid = gSetupFormSetGuid;
inline constexpr EFI_GUID gDeploymentModeNvGuid = Guid("97E8965F-C761-4F48-B6E4-9FFA9CB2A2D6");
inline constexpr EFI_GUID gVendorKeysNvGuid = Guid("550E42E1-B6FA-4E99-BBD9-1A901F001D7A");
