// The root complex's configuration registers (PCI 0:0.0), and the system management network behind two of them.
// They go through the legacy ports, which work on every processor whether or not the memory window has been placed.
#pragma once

#include "lib/hardware.h"

inline void SelectRootRegister(uint8_t offset) {
  constexpr uint16_t kAddressPort = 0xCF8;
  constexpr uint32_t kEnable = 0x80000000;
  IoWrite32(kAddressPort, kEnable | offset);
}

inline constexpr uint16_t kPciDataPort = 0xCFC;

inline uint32_t RootRead(uint8_t offset) {
  SelectRootRegister(offset);
  return IoRead32(kPciDataPort);
}

inline void RootWrite(uint8_t offset, uint32_t value) {
  SelectRootRegister(offset);
  IoWrite32(kPciDataPort, value);
}

inline void SmnModify(uint32_t address, uint32_t clear, uint32_t set) {
  constexpr uint8_t kIndex = 0xB8;
  constexpr uint8_t kData = 0xBC;
  RootWrite(kIndex, address);
  RootWrite(kData, (RootRead(kData) & ~clear) | set);
}
