// The services of the firmware core that every other module may count on.
#pragma once

#include "uefi/base.h"

EFI_STATUS InstallHobList();
EFI_STATUS InstallPcdDatabase();
EFI_STATUS InstallStatusCodes();
EFI_STATUS InstallFileVolume();
EFI_STATUS InstallAddressSpaces();
// Puts the form sets that drivers carry into the HII database, now and whenever another image arrives.
EFI_STATUS InstallFormSetPublisher();
