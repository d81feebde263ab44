// Access to one PCI function, as far as its configuration space.
#pragma once

#include "uefi/pci_root_bridge_io.h"

inline constexpr EFI_GUID gEfiPciIoProtocolGuid = Guid("4CF5B200-68B8-4CA5-9EEC-B23E3F50029A");

// Its widths are those of the root bridge I/O protocol.
using EFI_PCI_IO_PROTOCOL_WIDTH = EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH;

struct EFI_PCI_IO_PROTOCOL {
  void* MemoryAndPortServices[6];
  EFI_STATUS (*ReadConfiguration)(EFI_PCI_IO_PROTOCOL* self, EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset,
                                  size_t count, void* buffer);
  EFI_STATUS (*WriteConfiguration)(EFI_PCI_IO_PROTOCOL* self, EFI_PCI_IO_PROTOCOL_WIDTH width, uint32_t offset,
                                   size_t count, void* buffer);
};
