// The protocol through which the bus driver and device drivers reach what lies below a root bridge.
#pragma once

#include "uefi/pci_root_bridge_io.h"

// For the head of a PCI_ROOT_BRIDGE_RECORD, which adds the parent and the segment.
extern const EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL kPciRootBridgeIo;
