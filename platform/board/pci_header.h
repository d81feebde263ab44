// The standard registers at the start of a PCI function's configuration space.
#pragma once

#include <cstdint>

enum PCI_REGISTER : uint8_t {
  PCI_ID = 0x00,
  PCI_COMMAND = 0x04,
  PCI_CLASS = 0x08,
  PCI_HEADER_TYPE = 0x0E,
  PCI_BAR_0 = 0x10,

  // A bridge's, in place of BARs 2 to 5
  PCI_PRIMARY_BUS = 0x18,
  PCI_SECONDARY_BUS = 0x19,
  PCI_SUBORDINATE_BUS = 0x1A,
  PCI_IO_WINDOW = 0x1C,
  PCI_MEMORY_WINDOW = 0x20,
  PCI_PREFETCHABLE_WINDOW = 0x24,
  PCI_PREFETCHABLE_BASE_HIGH = 0x28,
  PCI_PREFETCHABLE_LIMIT_HIGH = 0x2C,
  PCI_BRIDGE_WINDOWS_END = 0x30,
};

inline constexpr uint8_t PCI_COMMAND_IO = 0x01;
inline constexpr uint8_t PCI_COMMAND_MEMORY = 0x02;
inline constexpr uint8_t PCI_HEADER_BRIDGE = 0x01;
inline constexpr uint32_t PCI_BAR_IO = 0x1;
inline constexpr uint32_t PCI_BAR_64_BIT = 0x4;

// A bridge's window keeps the top address bits of its base in its low half and those of its limit in its high half:
// bits 15 to 12 in each byte of an I/O window, bits 31 to 20 in each word of a memory window.
inline constexpr uint64_t PCI_IO_WINDOW_ADDRESS_BITS = 0xF000;
inline constexpr uint64_t PCI_MEMORY_WINDOW_ADDRESS_BITS = 0xFFF00000;

constexpr uint16_t PciIoWindow(uint64_t base, uint64_t limit) {
  return static_cast<uint16_t>((limit & PCI_IO_WINDOW_ADDRESS_BITS) | (base & PCI_IO_WINDOW_ADDRESS_BITS) >> 8);
}
constexpr uint32_t PciMemoryWindow(uint64_t base, uint64_t limit) {
  return static_cast<uint32_t>((limit & PCI_MEMORY_WINDOW_ADDRESS_BITS) |
                               (base & PCI_MEMORY_WINDOW_ADDRESS_BITS) >> 16);
}
