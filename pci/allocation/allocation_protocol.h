// The protocol through which the PCI bus driver gets bus numbers and resources from a host bridge.
#pragma once

#include "uefi/pci_host_bridge.h"

// For the head of a PCI_HOST_BRIDGE_RECORD.
extern const EFI_PCI_HOST_BRIDGE_RESOURCE_ALLOCATION_PROTOCOL kPciResourceAllocation;
