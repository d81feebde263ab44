// What the operating system is told about PCI: the root bridges' windows in the DSDT, and the MCFG table.
#pragma once

#include "uefi/base.h"

// Keeps its event until it has found the DSDT.
void PciUpdateDsdtOnReadyToBoot(EFI_EVENT event, void* context);

// Widens every visible root bridge's windows over the free space next to them.
void PciSettleFinalWindows();

// Installs the table now, or when the ACPI table protocol appears.
EFI_STATUS PciScheduleMcfgInstall();
