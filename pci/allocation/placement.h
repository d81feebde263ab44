// Places a root bridge's requests in the GCD, each as high as it can go.
#pragma once

#include "protocol/pci_host_bridge_list.h"

// A request's granularity names the window that it wants.
enum PCI_REQUEST_GRANULARITY : uint64_t { PCI_REQUEST_IO = 16, PCI_REQUEST_MEMORY_32 = 32, PCI_REQUEST_MEMORY_64 = 64 };

// Requests are placed in order until one fails, so a second allocator takes up where the first stopped.
struct Submission {
  PCI_ROOT_BRIDGE_RECORD& Root;
  size_t Placed = 0;  // leading descriptors that are dealt with
};

// Both record a request that finds no room in the variable "OxuOutOfRes".

// Below the tops of the fabric's windows. A placed request's AddrRangeMax becomes its last address.
EFI_STATUS PciAllocateFromFabricWindows(Submission& submission);
// Bounded only by the address width. The root bridge's windows grow around the requests.
EFI_STATUS PciAllocateRootBridgeResources(Submission& submission);
