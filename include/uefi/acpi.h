// ACPI tables and resource descriptors, and the protocols that hold the tables.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gEfiAcpiTableProtocolGuid = Guid("FFE06BDD-6107-46A6-7BB2-5A9C7EC5275C");
inline constexpr EFI_GUID gEfiAcpiSdtProtocolGuid = Guid("EB97088E-CFDF-49C6-BE4B-D906A5B20E86");

struct [[gnu::packed]] EFI_ACPI_DESCRIPTION_HEADER {
  uint32_t Signature;
  uint32_t Length;
  uint8_t Revision;
  uint8_t Checksum;
  char OemId[6];
  uint64_t OemTableId;
  uint32_t OemRevision;
  uint32_t CreatorId;
  uint32_t CreatorRevision;
};
static_assert(sizeof(EFI_ACPI_DESCRIPTION_HEADER) == 36);

// The FADT, as far as its second pointer to the DSDT.
struct [[gnu::packed]] EFI_ACPI_FADT {
  EFI_ACPI_DESCRIPTION_HEADER Header;
  uint32_t FirmwareCtrl;
  uint32_t Dsdt;
  uint8_t FixedHardware[88];
  uint64_t XFirmwareCtrl;
  uint64_t XDsdt;
};
static_assert(offsetof(EFI_ACPI_FADT, Dsdt) == 40 && offsetof(EFI_ACPI_FADT, XDsdt) == 140);

// An MCFG table with one configuration window.
struct [[gnu::packed]] EFI_ACPI_MCFG {
  EFI_ACPI_DESCRIPTION_HEADER Header;
  uint64_t Reserved0;
  uint64_t BaseAddress;
  uint16_t Segment;
  uint8_t StartBus;
  uint8_t EndBus;
  uint32_t Reserved1;
};
static_assert(sizeof(EFI_ACPI_MCFG) == 60);

inline constexpr uint32_t EFI_ACPI_TABLE_VERSION_1_0B = 0x02;
inline constexpr uint32_t EFI_ACPI_TABLE_VERSIONS_FROM_2_0 = 0x7C;

struct EFI_ACPI_TABLE_PROTOCOL {
  EFI_STATUS (*InstallAcpiTable)(const EFI_ACPI_TABLE_PROTOCOL* self, const void* table, size_t size, size_t* key);
  void* UninstallAcpiTable;
};

// The leading members of the protocol.
struct EFI_ACPI_SDT_PROTOCOL {
  uint32_t AcpiVersion;
  EFI_STATUS (*GetAcpiTable)(size_t index, EFI_ACPI_DESCRIPTION_HEADER** table, uint32_t* versions, size_t* key);
};

// Resource descriptors

inline constexpr uint8_t ACPI_QWORD_DESCRIPTOR_TAG = 0x8A;
inline constexpr uint16_t ACPI_QWORD_DESCRIPTOR_LENGTH = 43;
inline constexpr uint8_t ACPI_END_TAG = 0x79;

enum ACPI_RESOURCE_TYPE : uint8_t { ACPI_RESOURCE_MEMORY, ACPI_RESOURCE_IO, ACPI_RESOURCE_BUS };

inline constexpr uint8_t ACPI_MIN_AND_MAX_FIXED = 0x0C;    // general flags
inline constexpr uint8_t ACPI_MEMORY_PREFETCHABLE = 0x06;  // type-specific flags; either bit alone is some caching

// In a PCI request AddrRangeMax is the alignment mask; allocation puts the base in AddrRangeMin.
struct [[gnu::packed]] ACPI_QWORD_DESCRIPTOR {
  uint8_t Tag = ACPI_QWORD_DESCRIPTOR_TAG;
  uint16_t Length = ACPI_QWORD_DESCRIPTOR_LENGTH;
  ACPI_RESOURCE_TYPE ResType;
  uint8_t GenFlag;
  uint8_t SpecificFlag;
  uint64_t AddrSpaceGranularity;
  uint64_t AddrRangeMin;
  uint64_t AddrRangeMax;
  uint64_t AddrTranslationOffset;
  uint64_t AddrLen;
};
static_assert(sizeof(ACPI_QWORD_DESCRIPTOR) == 46);

// Ends a list of descriptors.
struct ACPI_END_DESCRIPTOR {
  uint8_t Tag = ACPI_END_TAG;
  uint8_t Checksum = 0;
};
