// The five variables that the driver stores for the engine. They come from the form browser and go back to it, so
// that whatever is changed here is saved, or discarded, together with the user's changes.
#pragma once

#include "uefi/base.h"

// Each goes through all five variables and answers the OR of their statuses, or its low word.
EFI_STATUS SetupSvcLoadBrowserVariables();
EFI_STATUS SetupSvcRefreshVariables();
uint32_t SetupSvcApplyToBrowser();
uint32_t SetupSvcSaveVariables();

// Runs at every start, before anybody reads the passwords. Where there are none, empty ones are stored, so that no
// free name is left under which to plant others. The variable services have already brought a copy that earlier
// firmware stored for the operating system into their form.
EFI_STATUS SetupSvcKeepPasswords();
