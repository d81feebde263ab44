// Places a root bridge's requests in the GCD, each as high as it can go.
#pragma once

#include "lib/pool.h"
#include "lib/result.h"
#include "protocol/pci_host_bridge_list.h"

// A request's granularity names the window that it wants.
enum PCI_REQUEST_GRANULARITY : uint64_t { PCI_REQUEST_IO = 16, PCI_REQUEST_MEMORY_32 = 32, PCI_REQUEST_MEMORY_64 = 64 };

// One SubmitResources. A second allocator places only what the first left without room.
struct Submission {
  PCI_ROOT_BRIDGE_RECORD& Root;
  PoolArray<bool> Placed;  // by descriptor
  bool Malformed = false;  // a request that no allocator can place, whatever the room

  static Result<Submission> Start(PCI_ROOT_BRIDGE_RECORD& root);
};

// A request that finds no room keeps AddrRangeMin 0 and costs the others nothing: both allocators go on with the next
// one, record the first of a pass in the variable "OxuOutOfRes" and still answer EFI_SUCCESS. They stop at a request
// that is malformed (EFI_INVALID_PARAMETER, and the submission says so), or at memory whose caching cannot be set.

// Below the tops of the fabric's windows. A placed request's AddrRangeMax becomes its last address.
EFI_STATUS PciAllocateFromFabricWindows(Submission& submission);
// Bounded only by the address width. The root bridge's windows grow around the requests.
EFI_STATUS PciAllocateRootBridgeResources(Submission& submission);
