// The board's table of PCI devices and fixed ranges. It stays the board's.
#pragma once

#include "lib/pool.h"
#include "protocol/board_pci.h"

// Everything else here needs this to have succeeded.
EFI_STATUS PciLocateBoardPciTable();

std::span<BOARD_PCI_RECORD> PciBoardRecords();
std::span<BOARD_PCI_FIXED_RANGE> PciBoardFixedRanges();

Result<BOARD_PCI_RECORD*> PciGetBoardRecord(size_t index);
size_t PciGetBoardRecordIndex(const BOARD_PCI_RECORD& record);

inline bool IsHostBridge(const BOARD_PCI_RECORD& record) { return (record.Role & BOARD_PCI_HOST_BRIDGE) != 0; }
inline bool IsRootBridge(const BOARD_PCI_RECORD& record) { return (record.Role & BOARD_PCI_ROOT_BRIDGE) != 0; }
size_t PciCountHostBridges();

using BoardRecordList = PoolArray<BOARD_PCI_RECORD*>;

// In table order, without host bridges; EFI_NOT_FOUND when there are none.
Result<BoardRecordList> PciGetBoardChildRecords(size_t parent);

// Moves the root bridges to the front, ascending by segment and bus, and answers them. Equals keep their order.
std::span<BOARD_PCI_RECORD*> PciSortRootBridgeRecords(std::span<BOARD_PCI_RECORD*> records);
