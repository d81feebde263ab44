// Memory, port and configuration accesses below a root bridge, checked against what it decodes.
#pragma once

#include "protocol/pci_host_bridge_list.h"

enum class PciSpace : uint8_t { Io, Memory, Configuration };
enum class Direction : uint8_t { Read, Write };

constexpr size_t ElementSize(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width) { return size_t{1} << (width % 4); }

// Moves `count` elements, each with one access of exactly its width where the space has accesses that wide.
EFI_STATUS PciRbTransfer(PCI_ROOT_BRIDGE_RECORD& root, PciSpace space, Direction direction,
                         EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width, uint64_t address, size_t count, void* buffer);
