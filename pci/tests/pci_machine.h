// A machine for the PCI tests, and short ways to speak to its bridges.
#pragma once

#include <gmock/gmock.h>

#include "lib/acpi_descriptors.h"
#include "lib/protocols.h"
#include "protocol/amd_fabric.h"
#include "protocol/pci_host_bridge_list.h"
#include "tests/harness/machine.h"
#include "uefi/dxe_services.h"

using Descriptors = std::vector<ACPI_QWORD_DESCRIPTOR>;
using testing::ElementsAre;

// No bus driver runs, and `prepare` has its turn just before the host bridge driver.
inline MachineOptions WithoutBusDriver(std::function<void()> prepare = [] {}) {
  // The callback belongs to the start of the machine, so it runs again after a power cycle.
  return {.Skip = {"PciBus"}, .Before = {{"PciHostBridgeDriver", std::move(prepare)}}};
}

// Replaces the board's table.
inline void UseTable(const std::vector<BOARD_PCI_RECORD>& records,
                     const std::vector<BOARD_PCI_FIXED_RANGE>& ranges = {}) {
  const size_t recordsSize = records.size() * sizeof(BOARD_PCI_RECORD);
  const size_t rangesSize = ranges.size() * sizeof(BOARD_PCI_FIXED_RANGE);
  // Header, records and fixed ranges share one block without gaps, since readers find the ranges
  // by stepping over RecordCount records. The block is not freed here because the installed
  // protocol goes on pointing at it.
  auto* table = static_cast<BOARD_PCI_TABLE*>(AllocateZeroPool(sizeof(BOARD_PCI_TABLE) + recordsSize + rangesSize));
  *table = {.RecordCount = static_cast<uint32_t>(records.size()),
            .FixedRangeCount = static_cast<uint32_t>(ranges.size())};
  CopyMem(table + 1, records.data(), recordsSize);
  CopyMem(reinterpret_cast<uint8_t*>(table + 1) + recordsSize, ranges.data(), rangesSize);
  // The protocol stays installed and just its pointer changes, so this has to happen before the
  // host bridge driver reads the table.
  FindProtocol<BOARD_PCI_TABLE_PROTOCOL>(gBoardPciTableProtocolGuid)->Table = table;
}

inline constexpr BOARD_PCI_RECORD kHostRecord{.Attributes = EFI_PCI_HOST_BRIDGE_MEM64_DECODE,
                                              .Role = BOARD_PCI_HOST_BRIDGE};
// Parent stays 0, which makes the first record of the table the owner. A host record therefore has
// to stand at index 0, unless the caller sets Parent.
constexpr BOARD_PCI_RECORD RootRecord(uint8_t bus, uint32_t segment = 0) {
  return {.Segment = segment, .Bus = bus, .Role = BOARD_PCI_ROOT_BRIDGE};
}

// Replaces the fabric's windows with the table that it answers.
inline AMD_FABRIC_RESOURCE_TABLE& UseOwnWindows() {
  // A lambda without captures can use a static, and it has to be one without captures to become
  // the protocol's function pointer.
  static AMD_FABRIC_RESOURCE_TABLE windows;
  // The static outlives a test, so windows left from an earlier one are wiped. The caller fills
  // the returned table afterwards, and each query copies what it holds at that moment.
  windows = {};
  FindProtocol<AMD_FABRIC_RESOURCE_PROTOCOL>(gAmdFabricResourceProtocolGuid)->GetResourceTable =
      [](auto*, AMD_FABRIC_RESOURCE_TABLE* table) {
        *table = windows;
        return EFI_SUCCESS;
      };
  return windows;
}

inline void Uninstall(const EFI_GUID& guid) {
  // At least one handle must carry the protocol, as the first is taken unchecked. If there are
  // several, the others stay.
  gBS->UninstallProtocolInterface(HandlesWith(guid)[0], &guid, FindProtocol<void>(guid));
}

// The list is looked up at each call, so the driver must have installed it by then.
inline PCI_HOST_BRIDGE_RECORD& Host(size_t index = 0) {
  return FindProtocol<PCI_HOST_BRIDGE_LIST_PROTOCOL>(gPciHostBridgeListProtocolGuid)->HostBridges[index];
}
// The index counts the first host's root bridges in their sorted order, hidden ones included.
inline PCI_ROOT_BRIDGE_RECORD& Root(size_t index = 0) { return *Host().RootBridges.Items[index]; }

inline EFI_DXE_SERVICES& Gcd() {
  return *static_cast<EFI_DXE_SERVICES*>(FindConfigurationTable(gEfiDxeServicesTableGuid));
}
inline EFI_GCD_MEMORY_SPACE_DESCRIPTOR SpaceAt(uint64_t address) {
  // The status of the lookup is dropped, so the descriptor starts out zeroed and a failed lookup
  // does not return stray values.
  EFI_GCD_MEMORY_SPACE_DESCRIPTOR space{};
  Gcd().GetMemorySpaceDescriptor(address, &space);
  return space;
}

// Naturally aligned requests.
constexpr ACPI_QWORD_DESCRIPTOR Ports(uint64_t size) {
  // In a request AddrRangeMax holds the alignment less one: 16 ports give 15. The size must be a
  // power of two, and 0 would wrap to the largest value.
  return {.ResType = ACPI_RESOURCE_IO, .AddrSpaceGranularity = 16, .AddrRangeMax = size - 1, .AddrLen = size};
}
constexpr ACPI_QWORD_DESCRIPTOR Memory(uint64_t bits, uint64_t size, uint8_t flags = 0) {
  return {.ResType = ACPI_RESOURCE_MEMORY,
          .SpecificFlag = flags,
          .AddrSpaceGranularity = bits,
          .AddrRangeMax = size - 1,
          .AddrLen = size};
}

inline PoolPtr<ACPI_QWORD_DESCRIPTOR> ListOf(const Descriptors& descriptors) {
  PoolPtr list = *NewDescriptorList(descriptors.size());
  std::copy(descriptors.begin(), descriptors.end(), list.Get());
  return list;
}

// Frees the list.
inline Descriptors Take(void* list) {
  const std::span descriptors = *DescriptorsIn(list);
  // The span looks into the list itself, so the copy has to be made before the list is freed.
  Descriptors copy(descriptors.begin(), descriptors.end());
  FreePool(list);
  return copy;
}

inline EFI_STATUS Submit(const Descriptors& requests, PCI_ROOT_BRIDGE_RECORD& root = Root()) {
  // The temporary list lives until the end of this statement, so it is valid throughout the call
  // and freed right after it.
  return root.Host->Allocation.SubmitResources(&root.Host->Allocation, root.Handle, ListOf(requests).Get());
}

inline Descriptors Proposal(PCI_ROOT_BRIDGE_RECORD& root = Root()) {
  void* list = nullptr;
  root.Host->Allocation.GetProposedResources(&root.Host->Allocation, root.Handle, &list);
  return Take(list);
}

// Where the requests landed.
inline std::vector<uint64_t> Bases(PCI_ROOT_BRIDGE_RECORD& root = Root()) {
  std::vector<uint64_t> bases;
  for (const ACPI_QWORD_DESCRIPTOR& descriptor : Proposal(root)) {
    // The proposal also carries the bus range, which was not among the requests and would shift
    // the results by one.
    if (descriptor.ResType != ACPI_RESOURCE_BUS) bases.push_back(uint64_t{descriptor.AddrRangeMin});
  }
  return bases;
}

inline std::pair<uint64_t, uint64_t> Buses(PCI_ROOT_BRIDGE_RECORD& root) {
  // The bus range comes first, and it is there even when nothing was submitted. On an empty list
  // at() throws instead of reading past the end.
  const ACPI_QWORD_DESCRIPTOR buses = Proposal(root).at(0);
  return {uint64_t{buses.AddrRangeMin}, uint64_t{buses.AddrRangeMax}};
}
