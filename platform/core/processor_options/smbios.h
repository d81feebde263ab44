// The SMBIOS records of the board's memory devices.
#pragma once

#include "uefi/base.h"

EFI_STATUS InstallSmbios();
