// What a PCI bus driver asks of the platform while it enumerates: resources, and padding for hot-plug slots.
#pragma once

#include "uefi/device_path.h"
#include "uefi/pci_root_bridge_io.h"

inline constexpr EFI_GUID gEfiPciHostBridgeResourceAllocationProtocolGuid =
    Guid("CF8034BE-6768-4D8B-B739-7CCE683A9FBE");
inline constexpr EFI_GUID gEfiPciHotPlugInitProtocolGuid = Guid("AA0E8BC1-DABC-46B0-A844-37B8169B2BEA");

inline constexpr uint64_t EFI_PCI_HOST_BRIDGE_COMBINE_MEM_PMEM = 1;
inline constexpr uint64_t EFI_PCI_HOST_BRIDGE_MEM64_DECODE = 2;

enum EFI_PCI_ALLOCATION_PHASE : uint32_t {
  EfiPciHostBridgeBeginEnumeration,
  EfiPciHostBridgeBeginBusAllocation,
  EfiPciHostBridgeEndBusAllocation,
  EfiPciHostBridgeBeginResourceAllocation,
  EfiPciHostBridgeAllocateResources,
  EfiPciHostBridgeSetResources,
  EfiPciHostBridgeFreeResources,
  EfiPciHostBridgeEndResourceAllocation,
  EfiPciHostBridgeEndEnumeration,
};

// A configuration is a list of ACPI descriptors; one that is handed out is the caller's to free.
struct EFI_PCI_HOST_BRIDGE_RESOURCE_ALLOCATION_PROTOCOL {
  using Self = EFI_PCI_HOST_BRIDGE_RESOURCE_ALLOCATION_PROTOCOL;

  EFI_STATUS (*NotifyPhase)(Self* self, EFI_PCI_ALLOCATION_PHASE phase);
  EFI_STATUS (*GetNextRootBridge)(Self* self, EFI_HANDLE* rootBridge);
  EFI_STATUS (*GetAllocAttributes)(Self* self, EFI_HANDLE rootBridge, uint64_t* attributes);
  EFI_STATUS (*StartBusEnumeration)(Self* self, EFI_HANDLE rootBridge, void** configuration);
  EFI_STATUS (*SetBusNumbers)(Self* self, EFI_HANDLE rootBridge, const void* configuration);
  EFI_STATUS (*SubmitResources)(Self* self, EFI_HANDLE rootBridge, const void* configuration);
  EFI_STATUS (*GetProposedResources)(Self* self, EFI_HANDLE rootBridge, void** configuration);
  EFI_STATUS (*PreprocessController)(Self* self, EFI_HANDLE rootBridge, EFI_PCI_ADDRESS address, uint32_t phase);
};

struct EFI_HPC_LOCATION {
  EFI_DEVICE_PATH_PROTOCOL* HpcDevicePath;  // the hot-plug controller
  EFI_DEVICE_PATH_PROTOCOL* HpbDevicePath;  // the bus that it serves
};

using EFI_HPC_STATE = uint16_t;
inline constexpr EFI_HPC_STATE EFI_HPC_STATE_INITIALIZED = 1;
inline constexpr EFI_HPC_STATE EFI_HPC_STATE_ENABLED = 2;

enum EFI_HPC_PADDING_ATTRIBUTES : uint32_t { EfiPaddingPciBus, EfiPaddingPciRootBridge };

struct EFI_PCI_HOT_PLUG_INIT_PROTOCOL {
  using Self = EFI_PCI_HOT_PLUG_INIT_PROTOCOL;

  EFI_STATUS (*GetRootHpcList)(Self* self, size_t* count, EFI_HPC_LOCATION** list);
  EFI_STATUS (*InitializeRootHpc)(Self* self, const EFI_DEVICE_PATH_PROTOCOL* path, uint64_t pciAddress,
                                  EFI_EVENT event, EFI_HPC_STATE* state);
  EFI_STATUS (*GetResourcePadding)(Self* self, const EFI_DEVICE_PATH_PROTOCOL* path, uint64_t pciAddress,
                                   EFI_HPC_STATE* state, void** padding, EFI_HPC_PADDING_ATTRIBUTES* attributes);
};
