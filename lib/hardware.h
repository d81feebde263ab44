// All access to the processor and the chips. The implementation is chosen at link time: real instructions in the
// deliverables, the virtual board elsewhere. No driver dereferences a device address.
#pragma once

#include "uefi/base.h"

// Widths are in bytes: 1, 2 or 4, and for memory also 8.
uint32_t IoRead(uint16_t port, size_t width);
void IoWrite(uint16_t port, size_t width, uint32_t value);
uint64_t MmioRead(uint64_t address, size_t width);
void MmioWrite(uint64_t address, size_t width, uint64_t value);
// For memory-like devices, such as the flash window.
void MmioReadBlock(uint64_t address, void* destination, size_t size);

inline uint8_t IoRead8(uint16_t port) { return IoRead(port, 1); }
inline uint16_t IoRead16(uint16_t port) { return IoRead(port, 2); }
inline uint32_t IoRead32(uint16_t port) { return IoRead(port, 4); }
inline void IoWrite8(uint16_t port, uint8_t value) { IoWrite(port, 1, value); }
inline void IoWrite16(uint16_t port, uint16_t value) { IoWrite(port, 2, value); }
inline void IoWrite32(uint16_t port, uint32_t value) { IoWrite(port, 4, value); }

inline uint8_t MmioRead8(uint64_t address) { return MmioRead(address, 1); }
inline uint16_t MmioRead16(uint64_t address) { return MmioRead(address, 2); }
inline uint32_t MmioRead32(uint64_t address) { return MmioRead(address, 4); }
inline uint64_t MmioRead64(uint64_t address) { return MmioRead(address, 8); }
inline void MmioWrite8(uint64_t address, uint8_t value) { MmioWrite(address, 1, value); }
inline void MmioWrite16(uint64_t address, uint16_t value) { MmioWrite(address, 2, value); }
inline void MmioWrite32(uint64_t address, uint32_t value) { MmioWrite(address, 4, value); }
inline void MmioWrite64(uint64_t address, uint64_t value) { MmioWrite(address, 8, value); }

inline void MmioModify8(uint64_t address, uint8_t clear, uint8_t set) {
  MmioWrite8(address, (MmioRead8(address) & ~clear) | set);
}
inline void MmioModify32(uint64_t address, uint32_t clear, uint32_t set) {
  MmioWrite32(address, (MmioRead32(address) & ~clear) | set);
}

// PCI configuration space of segment 0. An address is the register's offset in the memory-mapped window.
inline constexpr uint64_t PCI_ECAM_BASE = 0xE0000000;

constexpr uint32_t PciAddress(uint32_t bus, uint32_t device, uint32_t function, uint32_t offset = 0) {
  return bus << 20 | device << 15 | function << 12 | offset;
}

inline uint16_t PciRead16(uint32_t address) { return MmioRead16(PCI_ECAM_BASE + address); }
inline uint32_t PciRead32(uint32_t address) { return MmioRead32(PCI_ECAM_BASE + address); }
inline void PciWrite32(uint32_t address, uint32_t value) { MmioWrite32(PCI_ECAM_BASE + address, value); }

// CMOS RAM. The standard ports reach bytes 0 to 0x7F, the extended ones all 256.
enum class CmosPorts : uint16_t { Standard = 0x70, Extended = 0x72 };

inline uint8_t CmosRead(CmosPorts ports, uint8_t index) {
  IoWrite8(static_cast<uint16_t>(ports), index);
  return IoRead8(static_cast<uint16_t>(ports) + 1);
}
inline void CmosWrite(CmosPorts ports, uint8_t index, uint8_t value) {
  IoWrite8(static_cast<uint16_t>(ports), index);
  IoWrite8(static_cast<uint16_t>(ports) + 1, value);
}

inline constexpr uint16_t POST_CODE_PORT = 0x80;
inline void PostCode(uint8_t code) { IoWrite8(POST_CODE_PORT, code); }

// The calling processor.

uint64_t ReadMsr(uint32_t index);
void WriteMsr(uint32_t index, uint64_t value);
uint64_t ReadTsc();

struct CpuidResult {
  uint32_t Eax;
  uint32_t Ebx;
  uint32_t Ecx;
  uint32_t Edx;
};
CpuidResult Cpuid(uint32_t leaf, uint32_t subleaf = 0);

// The leaves that more than one driver reads. Both version leaves answer the processor's signature in EAX.
inline constexpr uint32_t CPUID_VERSION_INFO = 1;
inline constexpr uint32_t CPUID_EXTENDED_VERSION_INFO = 0x80000001;
inline constexpr uint32_t CPUID_ADDRESS_SIZES = 0x80000008;

// Both answer the previous state. Switching the cache also writes it back and invalidates it.
bool SetInterruptsEnabled(bool enabled);
bool SetCacheEnabled(bool enabled);
// Writes back and invalidates the lines that hold the range.
void FlushDataCache(uint64_t address, size_t size);

// What a software SMI handler sees and may change. The command is the low byte of Eax.
struct SmiRegisters {
  uint32_t Eax;
  uint32_t Ebx;
  uint32_t Ecx;
  uint32_t Edx;
  uint32_t Esi;
  uint32_t Edi;
};
void SoftwareSmi(uint16_t port, SmiRegisters& registers);

[[noreturn]] void Halt();

// Part of BindModule.
void ConnectHardware();
// Part of a runtime image's virtual address change.
void ConvertHardwareConnection();
