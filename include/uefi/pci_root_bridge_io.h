// Access to what lies below a PCI root bridge.
#pragma once

#include "uefi/system_table.h"

inline constexpr EFI_GUID gEfiPciRootBridgeIoProtocolGuid = Guid("2F707EBB-4A1A-11D4-9A38-0090273FC14D");

// Normal widths advance address and buffer, FIFO widths only the buffer, fill widths only the address.
enum EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH : uint32_t {
  EfiPciWidthUint8,
  EfiPciWidthUint16,
  EfiPciWidthUint32,
  EfiPciWidthUint64,
  EfiPciWidthFifoUint8,
  EfiPciWidthFifoUint16,
  EfiPciWidthFifoUint32,
  EfiPciWidthFifoUint64,
  EfiPciWidthFillUint8,
  EfiPciWidthFillUint16,
  EfiPciWidthFillUint32,
  EfiPciWidthFillUint64,
  EfiPciWidthMaximum,
};

enum EFI_PCI_OPERATION : uint32_t {
  EfiPciOperationBusMasterRead,
  EfiPciOperationBusMasterWrite,
  EfiPciOperationBusMasterCommonBuffer,
  EfiPciOperationBusMasterRead64,
  EfiPciOperationBusMasterWrite64,
  EfiPciOperationBusMasterCommonBuffer64,
  EfiPciOperationMaximum,
};

inline constexpr uint64_t EFI_PCI_ATTRIBUTE_ISA_MOTHERBOARD_IO = 0x00001;
inline constexpr uint64_t EFI_PCI_ATTRIBUTE_ISA_IO = 0x00002;
inline constexpr uint64_t EFI_PCI_ATTRIBUTE_VGA_PALETTE_IO = 0x00004;
inline constexpr uint64_t EFI_PCI_ATTRIBUTE_VGA_MEMORY = 0x00008;
inline constexpr uint64_t EFI_PCI_ATTRIBUTE_VGA_IO = 0x00010;
inline constexpr uint64_t EFI_PCI_ATTRIBUTE_IDE_PRIMARY_IO = 0x00020;
inline constexpr uint64_t EFI_PCI_ATTRIBUTE_IDE_SECONDARY_IO = 0x00040;
inline constexpr uint64_t EFI_PCI_ATTRIBUTE_MEMORY_WRITE_COMBINE = 0x00080;
inline constexpr uint64_t EFI_PCI_ATTRIBUTE_MEMORY_CACHED = 0x00800;
inline constexpr uint64_t EFI_PCI_ATTRIBUTE_MEMORY_DISABLE = 0x01000;
inline constexpr uint64_t EFI_PCI_ATTRIBUTE_DUAL_ADDRESS_CYCLE = 0x08000;
inline constexpr uint64_t EFI_PCI_ATTRIBUTE_ISA_IO_16 = 0x10000;
inline constexpr uint64_t EFI_PCI_ATTRIBUTE_VGA_PALETTE_IO_16 = 0x20000;
inline constexpr uint64_t EFI_PCI_ATTRIBUTE_VGA_IO_16 = 0x40000;

// A configuration address, which the protocols pass as one 64-bit word.
struct EFI_PCI_ADDRESS {
  uint8_t Register;
  uint8_t Function;
  uint8_t Device;
  uint8_t Bus;
  uint32_t ExtendedRegister;  // replaces Register when it is not 0

  static constexpr EFI_PCI_ADDRESS From(uint64_t word) { return __builtin_bit_cast(EFI_PCI_ADDRESS, word); }
  constexpr uint64_t Word() const { return __builtin_bit_cast(uint64_t, *this); }
  constexpr uint32_t Offset() const { return ExtendedRegister != 0 ? ExtendedRegister : Register; }
};

struct EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL {
  using Self = EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL;
  using Poll = EFI_STATUS (*)(Self* self, EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width, uint64_t address, uint64_t mask,
                              uint64_t value, uint64_t delay, uint64_t* result);
  using Transfer = EFI_STATUS (*)(Self* self, EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width, uint64_t address,
                                  size_t count, void* buffer);
  struct Access {
    Transfer Read;
    Transfer Write;
  };

  EFI_HANDLE ParentHandle;
  Poll PollMem;
  Poll PollIo;
  Access Mem;
  Access Io;
  Access Pci;
  EFI_STATUS (*CopyMem)(Self* self, EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL_WIDTH width, uint64_t destination, uint64_t source,
                        size_t count);
  EFI_STATUS (*Map)(Self* self, EFI_PCI_OPERATION operation, void* hostAddress, size_t* size,
                    EFI_PHYSICAL_ADDRESS* deviceAddress, void** mapping);
  EFI_STATUS (*Unmap)(Self* self, void* mapping);
  EFI_STATUS (*AllocateBuffer)(Self* self, EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memoryType, size_t pages,
                               void** hostAddress, uint64_t attributes);
  EFI_STATUS (*FreeBuffer)(Self* self, size_t pages, void* hostAddress);
  EFI_STATUS (*Flush)(Self* self);
  EFI_STATUS (*GetAttributes)(Self* self, uint64_t* supported, uint64_t* current);
  EFI_STATUS (*SetAttributes)(Self* self, uint64_t attributes, uint64_t* base, uint64_t* length);
  EFI_STATUS (*Configuration)(Self* self, void** resources);
  uint32_t SegmentNumber;
};
static_assert(sizeof(EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL) == 152);

inline constexpr EFI_GUID gEdkiiIoMmuProtocolGuid = Guid("4E939DE9-D948-4B0F-88ED-E6E1CE517C1E");

struct EDKII_IOMMU_PROTOCOL {
  using Self = EDKII_IOMMU_PROTOCOL;

  uint64_t Revision;
  void* SetAttribute;
  EFI_STATUS (*Map)(Self* self, EFI_PCI_OPERATION operation, void* hostAddress, size_t* size,
                    EFI_PHYSICAL_ADDRESS* deviceAddress, void** mapping);
  EFI_STATUS (*Unmap)(Self* self, void* mapping);
  EFI_STATUS (*AllocateBuffer)(Self* self, EFI_ALLOCATE_TYPE type, EFI_MEMORY_TYPE memoryType, size_t pages,
                               void** hostAddress, uint64_t attributes);
  EFI_STATUS (*FreeBuffer)(Self* self, size_t pages, void* hostAddress);
};
