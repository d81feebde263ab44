// The host and root bridge records: how they come about, and how they relate to each other.
#pragma once

#include "lib/result.h"
#include "protocol/pci_host_bridge_list.h"

inline constexpr uint64_t kLastPciBus = 255;

extern PCI_HOST_BRIDGE_LIST_PROTOCOL gHostBridges;

// Builds the records from the board's table and installs their protocols.
EFI_STATUS PciCreateBridges();
// Uninstalls those protocols: all of them, or one root bridge's.
void PciWithdrawBridges();
void PciWithdrawRootBridge(PCI_ROOT_BRIDGE_RECORD& root);

// These answer null when there is none.
PCI_ROOT_BRIDGE_RECORD* PciFindRootBridgeByHandle(const PCI_HOST_BRIDGE_RECORD& host, EFI_HANDLE handle);
// With a null `after` it is the first.
PCI_ROOT_BRIDGE_RECORD* NextVisibleRootBridge(const PCI_HOST_BRIDGE_RECORD& host, const PCI_ROOT_BRIDGE_RECORD* after);

// The bus before the first of `next`, or the segment's last when nothing follows in the same segment.
Result<uint64_t> LastBusBefore(const PCI_ROOT_BRIDGE_RECORD& root, const PCI_ROOT_BRIDGE_RECORD* next);
