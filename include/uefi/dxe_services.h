// The DXE services table: the global coherency domain (GCD), which records what the memory and I/O spaces hold.
#pragma once

#include "uefi/system_table.h"

inline constexpr EFI_GUID gEfiDxeServicesTableGuid = Guid("05AD34BA-6F02-4214-952E-4DA0398E2BB9");

enum EFI_GCD_MEMORY_TYPE : uint32_t {
  EfiGcdMemoryTypeNonExistent,
  EfiGcdMemoryTypeReserved,
  EfiGcdMemoryTypeSystemMemory,
  EfiGcdMemoryTypeMemoryMappedIo,
};

enum EFI_GCD_IO_TYPE : uint32_t { EfiGcdIoTypeNonExistent, EfiGcdIoTypeReserved, EfiGcdIoTypeIo };

enum EFI_GCD_ALLOCATE_TYPE : uint32_t {
  EfiGcdAllocateAnySearchBottomUp,
  EfiGcdAllocateMaxAddressSearchBottomUp,
  EfiGcdAllocateAddress,
  EfiGcdAllocateAnySearchTopDown,
  EfiGcdAllocateMaxAddressSearchTopDown,
};

struct EFI_GCD_MEMORY_SPACE_DESCRIPTOR {
  EFI_PHYSICAL_ADDRESS BaseAddress;
  uint64_t Length;
  uint64_t Capabilities;
  uint64_t Attributes;
  EFI_GCD_MEMORY_TYPE GcdMemoryType;
  EFI_HANDLE ImageHandle;
  EFI_HANDLE DeviceHandle;
};
static_assert(sizeof(EFI_GCD_MEMORY_SPACE_DESCRIPTOR) == 56);

struct EFI_GCD_IO_SPACE_DESCRIPTOR {
  EFI_PHYSICAL_ADDRESS BaseAddress;
  uint64_t Length;
  EFI_GCD_IO_TYPE GcdIoType;
  EFI_HANDLE ImageHandle;
  EFI_HANDLE DeviceHandle;
};
static_assert(sizeof(EFI_GCD_IO_SPACE_DESCRIPTOR) == 40);

// An alignment is given as a power of two. Services that nothing here calls stay untyped.
struct EFI_DXE_SERVICES {
  EFI_TABLE_HEADER Hdr;

  EFI_STATUS (*AddMemorySpace)(EFI_GCD_MEMORY_TYPE type, EFI_PHYSICAL_ADDRESS base, uint64_t length,
                               uint64_t capabilities);
  EFI_STATUS (*AllocateMemorySpace)(EFI_GCD_ALLOCATE_TYPE how, EFI_GCD_MEMORY_TYPE type, size_t alignment,
                                    uint64_t length, EFI_PHYSICAL_ADDRESS* base, EFI_HANDLE image, EFI_HANDLE device);
  EFI_STATUS (*FreeMemorySpace)(EFI_PHYSICAL_ADDRESS base, uint64_t length);
  void* RemoveMemorySpace;
  EFI_STATUS (*GetMemorySpaceDescriptor)(EFI_PHYSICAL_ADDRESS address, EFI_GCD_MEMORY_SPACE_DESCRIPTOR* descriptor);
  EFI_STATUS (*SetMemorySpaceAttributes)(EFI_PHYSICAL_ADDRESS base, uint64_t length, uint64_t attributes);
  EFI_STATUS (*GetMemorySpaceMap)(size_t* count, EFI_GCD_MEMORY_SPACE_DESCRIPTOR** map);

  EFI_STATUS (*AddIoSpace)(EFI_GCD_IO_TYPE type, EFI_PHYSICAL_ADDRESS base, uint64_t length);
  EFI_STATUS (*AllocateIoSpace)(EFI_GCD_ALLOCATE_TYPE how, EFI_GCD_IO_TYPE type, size_t alignment, uint64_t length,
                                EFI_PHYSICAL_ADDRESS* base, EFI_HANDLE image, EFI_HANDLE device);
  EFI_STATUS (*FreeIoSpace)(EFI_PHYSICAL_ADDRESS base, uint64_t length);
  void* RemoveIoSpace;
  EFI_STATUS (*GetIoSpaceDescriptor)(EFI_PHYSICAL_ADDRESS address, EFI_GCD_IO_SPACE_DESCRIPTOR* descriptor);
  EFI_STATUS (*GetIoSpaceMap)(size_t* count, EFI_GCD_IO_SPACE_DESCRIPTOR** map);

  void* DispatcherServices[4];
  EFI_STATUS (*SetMemorySpaceCapabilities)(EFI_PHYSICAL_ADDRESS base, uint64_t length, uint64_t capabilities);
};
static_assert(sizeof(EFI_DXE_SERVICES) == 168);
