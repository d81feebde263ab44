// Recovery from a shortage of address space below 4 GB: lower the top of DRAM, and start again.
#pragma once

#include "pci/allocation/placement.h"

// Allocates from the fabric's windows, and resets the machine instead of returning when a larger MMIO hole is needed
// and allowed. Requests left unplaced, with AddrRangeMin 0, are otherwise no failure.
EFI_STATUS PciAllocateAndCheckMmioHole(Submission& submission);
