#include "platform/core/pci_board/fabric.h"

#include <algorithm>

#include "lib/protocols.h"
#include "platform/core/base/memory_hole.h"

namespace {

constexpr uint8_t kFirstBuses[] = {0x00, 0x80};
constexpr uint64_t kBusesEach = 0x80;

uint64_t gPendingHoleBase;

EFI_STATUS GetResourceTable(AMD_FABRIC_RESOURCE_PROTOCOL*, AMD_FABRIC_RESOURCE_TABLE* table) {
  // The first root bridge has all the ports, and the hole up to the configuration window.
  const uint64_t hole = ReadMsr(MSR_TOP_MEM);
  table->Io[0] = {0x1000, 0xF000};
  table->Memory32[0][0] = {hole, PCI_ECAM_BASE - hole};
  table->Memory64[0][0] = {1024 * GiB, 4 * GiB};
  table->Memory32[0][1] = {0xF0000000, 128 * MiB};
  table->Memory64[0][1] = {2048 * GiB, 4 * GiB};
  return EFI_SUCCESS;
}

EFI_STATUS GetRootBridgeInfo(AMD_FABRIC_TOPOLOGY_PROTOCOL*, uint64_t, uint64_t, uint64_t index, uint64_t* fabricId,
                             uint64_t* firstBus, uint64_t* lastBus, uint64_t* physicalIndex, void*, void*) {
  if (index >= std::size(kFirstBuses)) return EFI_INVALID_PARAMETER;
  *fabricId = *physicalIndex = index;
  *firstBus = kFirstBuses[index];
  *lastBus = *firstBus + kBusesEach - 1;
  return EFI_SUCCESS;
}

constinit AMD_FABRIC_TOPOLOGY_PROTOCOL gTopology = {
    .GetSystemInfo =
        [](auto*, uint64_t* sockets, uint64_t* dies, uint64_t* rootBridges, void*, void*) {
          *sockets = *dies = 1;
          *rootBridges = std::size(kFirstBuses);
          return EFI_SUCCESS;
        },
    .GetProcessorInfo =
        [](auto*, uint64_t, uint64_t* dies, void*) {
          *dies = 1;
          return EFI_SUCCESS;
        },
    .GetDieInfo =
        [](auto*, uint64_t, uint64_t, uint64_t* rootBridges, void*, void*) {
          *rootBridges = std::size(kFirstBuses);
          return EFI_SUCCESS;
        },
    .GetRootBridgeInfo = GetRootBridgeInfo,
};

constinit AMD_FABRIC_RESOURCE_PROTOCOL gResources = {
    .GetResourceTable = GetResourceTable,
    .AllocationDone = [](auto*, uint64_t) { return EFI_SUCCESS; },
};

// A base that the next boot would not honour is refused, or the machine would reset for ever.
EFI_STATUS SetHoleBase(AMD_MMIO_HOLE_CONFIG_PROTOCOL*, size_t, const uint32_t*, const uint64_t* values) {
  if (values[0] < kLowestHoleBase >> AMD_HOLE_BASE_SHIFT) return EFI_OUT_OF_RESOURCES;
  gPendingHoleBase = values[0];
  return EFI_SUCCESS;
}

constinit AMD_MMIO_HOLE_CONFIG_PROTOCOL gHoleConfig = {
    .Flush =
        [](auto*) {
          CmosWrite(CmosPorts::Extended, kHoleBaseCmosIndex, static_cast<uint8_t>(gPendingHoleBase));
          return EFI_SUCCESS;
        },
    .SetValues = SetHoleBase,
};

}  // namespace

bool FabricHasRootBridge(uint8_t firstBus) { return std::ranges::count(kFirstBuses, firstBus) != 0; }

EFI_STATUS InstallFabricServices() {
  RETURN_IF_ERROR(InstallProtocol(gAmdFabricTopologyProtocolGuid, &gTopology));
  RETURN_IF_ERROR(InstallProtocol(gAmdFabricResourceProtocolGuid, &gResources));
  return InstallProtocol(gAmdMmioHoleConfigProtocolGuid, &gHoleConfig);
}
