// DMA mappings and buffers: the IOMMU's when there is one, and else plain memory below 4 GB.
#pragma once

#include "uefi/pci_root_bridge_io.h"

// Finds the IOMMU now, or when it is installed.
void PciRegisterIoMmuNotify();

EFI_STATUS PciRbMap(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL* self, EFI_PCI_OPERATION operation, void* hostAddress, size_t* size,
                    EFI_PHYSICAL_ADDRESS* deviceAddress, void** mapping);
EFI_STATUS PciRbUnmap(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL* self, void* mapping);
EFI_STATUS PciRbAllocateBuffer(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL* self, EFI_ALLOCATE_TYPE type,
                               EFI_MEMORY_TYPE memoryType, size_t pages, void** hostAddress, uint64_t attributes);
EFI_STATUS PciRbFreeBuffer(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL* self, size_t pages, void* hostAddress);
