// What the CPU setup driver publishes about the processors, and what it asks the platform about them.
#pragma once

#include "uefi/processor_services.h"

inline constexpr EFI_GUID gCpuInfoProtocolGuid = Guid("F109F361-370C-4D9C-B1AB-7CA2D4C8B3FF");

// As SMBIOS numbers them.
enum class CacheAssociativity : uint8_t {
  Unknown = 2,
  Direct,
  Ways2,
  Ways4,
  Full,
  Ways8,
  Ways16,
  Ways12,
  Ways24,
  Ways32,
  Ways48,
  Ways64
};
enum class CacheType : uint8_t { Instruction = 3, Data };

inline constexpr uint8_t CPU_CACHE_PRESENT = 0xFF;

struct CPU_CACHE_DESCRIPTOR {
  uint8_t Tag;  // 0 ends the list
  uint8_t Level;
  CacheType Type;
  uint32_t Size;  // in KB, but in MB for level 3
  CacheAssociativity Associativity;
};
static_assert(sizeof(CPU_CACHE_DESCRIPTOR) == 12);

struct CPU_INFO_RECORD {
  uint32_t Signature;
  uint64_t Features;  // CPUID 1: EDX, and ECX above it
  const char* BrandString;
  uint8_t Reserved0;
  uint8_t ThreadsPerPackage;
  uint8_t Reserved1[6];
  uint32_t RatedMegahertz;
  uint32_t MeasuredMegahertz;  // of the time-stamp counter
  uint32_t Millivolts;
  uint32_t MicrocodeLevel;
  const CPU_CACHE_DESCRIPTOR* Caches;
  uint64_t Reserved2;
};
static_assert(offsetof(CPU_INFO_RECORD, RatedMegahertz) == 32 && sizeof(CPU_INFO_RECORD) == 64);

struct CPU_INFO_PROTOCOL {
  EFI_STATUS (*GetCpuInfo)(const CPU_INFO_PROTOCOL* self, size_t index, const CPU_INFO_RECORD** info);
};

inline constexpr EFI_GUID gCpuExtraInfoProtocolGuid = Guid("2575123E-2878-4A72-B9D5-0AA348539166");

// The voltage has bit 7 set, and tenths of a volt below it.
inline constexpr uint8_t CPU_VOLTAGE_IN_TENTHS = 0x80;

// The driver reads only the two named fields; the rest is room for whatever else the platform answers.
struct CPU_EXTRA_INFO {
  uint8_t Reserved0[11];
  uint8_t Voltage;
  uint16_t Reserved1;
  uint16_t RatedMegahertz;
  uint8_t Reserved2[496];
};
static_assert(offsetof(CPU_EXTRA_INFO, RatedMegahertz) == 14);

struct CPU_EXTRA_INFO_PROTOCOL {
  uint64_t Revision;
  EFI_STATUS (*GetInfo)(CPU_EXTRA_INFO_PROTOCOL* self, uint32_t socket, CPU_EXTRA_INFO* info);
};

inline constexpr EFI_GUID gCoreComplexProtocolGuid = Guid("9D4B6E21-73C8-4A5F-B190-E2C87A4F3D65");

struct CORE_COMPLEX_PROTOCOL {
  // On one core of each complex but the boot processor's, one after the other.
  void (*RunOnOtherComplexes)(EFI_AP_PROCEDURE procedure, void* argument);
};
