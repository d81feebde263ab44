// The PCI policy variables. One that is missing or too large is created with its defaults when it is read.
#pragma once

#include "lib/result.h"
#include "protocol/board_pci.h"
#include "record/pci_variables.h"

// Fails when "Setup" cannot be read, whatever became of "PCI_COMMON".
Result<PCI_COMMON> PciReadCommonSetup();

Result<PCI_DEVICE_SETUP> PciReadDeviceSetup(const BOARD_PCI_RECORD& device);
// A device's "PCI_DEV_%X_HTP": read, or written with the defaults where there is none yet.
Result<PCI_HOT_PLUG_PADDING> PciAccessHotPlugPadding(const BOARD_PCI_RECORD& device,
                                                     const PCI_HOT_PLUG_PADDING& defaults);
