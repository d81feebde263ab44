// Shows our package lists to the firmware's own HII database and forms browser, on the serial console.
#pragma once

#include "uefi/base.h"

// Lists the lists that our images brought, reads a text of each back through the firmware, and opens each form set in
// the firmware's browser until the user leaves it.
EFI_STATUS CheckFormsOnFirmware(EFI_HANDLE stick);
