// The processor vendor's services for the data fabric: its root bridges, their address windows, and the MMIO hole.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gAmdFabricTopologyProtocolGuid = Guid("2ADCD53F-4C94-40BB-BBA5-7DEBFF8A13AC");
inline constexpr EFI_GUID gAmdFabricResourceProtocolGuid = Guid("AF96F126-64B6-43DC-9E6D-763FF19BF396");
inline constexpr EFI_GUID gAmdMmioHoleConfigProtocolGuid = Guid("7189E04E-6284-4953-A543-A31F89A1A7BF");

// Where DRAM ends and the MMIO hole below 4 GB begins.
inline constexpr uint32_t MSR_TOP_MEM = 0xC001001A;

struct AMD_FABRIC_TOPOLOGY_PROTOCOL {
  using Self = AMD_FABRIC_TOPOLOGY_PROTOCOL;

  EFI_STATUS (*GetSystemInfo)(Self* self, uint64_t* sockets, uint64_t* dies, uint64_t* rootBridges, void*, void*);
  EFI_STATUS (*GetProcessorInfo)(Self* self, uint64_t socket, uint64_t* dies, void*);
  EFI_STATUS (*GetDieInfo)(Self* self, uint64_t socket, uint64_t die, uint64_t* rootBridges, void*, void*);
  EFI_STATUS (*GetRootBridgeInfo)(Self* self, uint64_t socket, uint64_t die, uint64_t index, uint64_t* fabricId,
                                  uint64_t* firstBus, uint64_t* lastBus, uint64_t* physicalIndex, void*, void*);
};

struct AMD_FABRIC_RANGE {
  uint64_t Base;
  uint64_t Size;
  uint64_t Reserved;
};

// A root bridge's position counts the root bridges of its socket, die after die.
inline constexpr size_t AMD_FABRIC_POSITIONS = 80;

struct AMD_FABRIC_RESOURCE_TABLE {
  AMD_FABRIC_RANGE Memory64[2][AMD_FABRIC_POSITIONS];
  AMD_FABRIC_RANGE Memory32[2][AMD_FABRIC_POSITIONS];
  AMD_FABRIC_RANGE SharedMemory32[2];
  AMD_FABRIC_RANGE Io[AMD_FABRIC_POSITIONS];
};
static_assert(offsetof(AMD_FABRIC_RESOURCE_TABLE, Io) == 7728 && sizeof(AMD_FABRIC_RESOURCE_TABLE) == 9648);

struct AMD_FABRIC_RESOURCE_PROTOCOL {
  void* Reserved0[3];
  EFI_STATUS (*GetResourceTable)(AMD_FABRIC_RESOURCE_PROTOCOL* self, AMD_FABRIC_RESOURCE_TABLE* table);
  void* Reserved1[2];
  EFI_STATUS (*AllocationDone)(AMD_FABRIC_RESOURCE_PROTOCOL* self, uint64_t flags);
};
static_assert(offsetof(AMD_FABRIC_RESOURCE_PROTOCOL, AllocationDone) == 0x30);

// The hole's base is configured in units of 16 MB.
inline constexpr unsigned AMD_HOLE_BASE_SHIFT = 24;

struct AMD_MMIO_HOLE_CONFIG_PROTOCOL {
  void* Reserved0;
  // Makes what was set take effect at the next boot.
  EFI_STATUS (*Flush)(AMD_MMIO_HOLE_CONFIG_PROTOCOL* self);
  void* Reserved1[9];
  EFI_STATUS (*SetValues)(AMD_MMIO_HOLE_CONFIG_PROTOCOL* self, size_t valueSize, const uint32_t* count,
                          const uint64_t* values);
};
static_assert(offsetof(AMD_MMIO_HOLE_CONFIG_PROTOCOL, SetValues) == 0x58);
