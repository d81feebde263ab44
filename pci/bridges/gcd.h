// Prepares the GCD, the firmware's map of the memory and I/O spaces, for PCI allocation.
#pragma once

#include "lib/pool.h"
#include "uefi/dxe_services.h"

Result<EFI_DXE_SERVICES*> DxeServices();
Result<PoolArray<EFI_GCD_MEMORY_SPACE_DESCRIPTOR>> MemorySpaceMap();

// Takes the board's fixed ranges out of what can be allocated, and gives them their attributes.
EFI_STATUS PciReserveBoardFixedResources();

// Whatever nobody has described by now is there for PCI.
EFI_STATUS PciConvertNonExistentGcdSpace();
