#include "pci/allocation/fabric_windows.h"

#include <algorithm>
#include <array>

#include "lib/protocols.h"

namespace {

AMD_FABRIC_RESOURCE_PROTOCOL* gFabricResources;

Result<size_t> FindPositionInSocket(AMD_FABRIC_TOPOLOGY_PROTOCOL& topology, uint64_t socket, uint8_t bus) {
  uint64_t dies = 0;
  topology.GetProcessorInfo(&topology, socket, &dies, nullptr);
  size_t position = 0;
  for (uint64_t die = 0; die < dies; ++die) {
    uint64_t rootBridges = 0;
    topology.GetDieInfo(&topology, socket, die, &rootBridges, nullptr, nullptr);
    for (uint64_t index = 0; index < rootBridges && position < AMD_FABRIC_POSITIONS; ++index, ++position) {
      uint64_t fabricId = 0;
      uint64_t firstBus = 0;
      uint64_t lastBus = 0;
      uint64_t physicalIndex = 0;
      const EFI_STATUS status = topology.GetRootBridgeInfo(&topology, socket, die, index, &fabricId, &firstBus,
                                                           &lastBus, &physicalIndex, nullptr, nullptr);
      if (!IsError(status) && firstBus == bus) return position;
    }
  }
  return Fail(EFI_NOT_FOUND);
}

Result<size_t> FindPosition(uint8_t bus) {
  auto& topology = *TRY(LocateProtocol<AMD_FABRIC_TOPOLOGY_PROTOCOL>(gAmdFabricTopologyProtocolGuid));
  uint64_t sockets = 0;
  uint64_t dies = 0;
  uint64_t rootBridges = 0;
  RETURN_IF_ERROR(topology.GetSystemInfo(&topology, &sockets, &dies, &rootBridges, nullptr, nullptr));
  for (uint64_t socket = 0; socket < sockets; ++socket) {
    if (const Result<size_t> position = FindPositionInSocket(topology, socket, bus)) return position;
  }
  return Fail(EFI_NOT_FOUND);
}

// Moves `other` into `range` if the two touch.
bool Join(AMD_FABRIC_RANGE& range, AMD_FABRIC_RANGE& other) {
  if (range.Size == 0 || other.Size == 0) return false;
  if (range.Base == other.Base + other.Size) {
    range.Base = other.Base;
  } else if (range.Base + range.Size != other.Base) {
    return false;
  }
  range.Size += other.Size;
  other = {};
  return true;
}

// The largest of the ranges once neighbours are joined; among equals, the first.
template <size_t N>
AMD_FABRIC_RANGE LargestRun(std::array<AMD_FABRIC_RANGE, N> ranges) {
  for (bool joined = true; joined;) {
    joined = false;
    for (size_t i = 0; i < N; ++i) {
      for (size_t j = i + 1; j < N; ++j) joined |= Join(ranges[i], ranges[j]);
    }
  }
  return std::ranges::max(ranges, {}, &AMD_FABRIC_RANGE::Size);
}

}  // namespace

Result<FabricWindows> FindFabricWindows(uint8_t firstBus) {
  const size_t at = TRY(FindPosition(firstBus));
  gFabricResources = TRY(LocateProtocol<AMD_FABRIC_RESOURCE_PROTOCOL>(gAmdFabricResourceProtocolGuid));
  const PoolPtr table = TRY(PoolPtr<AMD_FABRIC_RESOURCE_TABLE>::Allocate());
  RETURN_IF_ERROR(gFabricResources->GetResourceTable(gFabricResources, table.Get()));
  return FabricWindows{
      .Io = table->Io[at],
      .Memory32 = LargestRun(std::array{table->Memory32[0][at], table->Memory32[1][at], table->SharedMemory32[0],
                                        table->SharedMemory32[1]}),
      .Memory64 = LargestRun(std::array{table->Memory64[0][at], table->Memory64[1][at]}),
  };
}

void NotifyFabricOfAllocation() {
  if (gFabricResources != nullptr) gFabricResources->AllocationDone(gFabricResources, 0);
}
