#include "pci/bridges/board_table.h"

#include <algorithm>

#include "lib/protocols.h"

namespace {

BOARD_PCI_TABLE* gTable;

}  // namespace

EFI_STATUS PciLocateBoardPciTable() {
  if (gTable == nullptr) gTable = TRY(LocateProtocol<BOARD_PCI_TABLE_PROTOCOL>(gBoardPciTableProtocolGuid))->Table;
  return gTable != nullptr ? EFI_SUCCESS : EFI_NOT_FOUND;
}

std::span<BOARD_PCI_RECORD> PciBoardRecords() {
  return {reinterpret_cast<BOARD_PCI_RECORD*>(gTable + 1), gTable->RecordCount};
}

std::span<BOARD_PCI_FIXED_RANGE> PciBoardFixedRanges() {
  return {reinterpret_cast<BOARD_PCI_FIXED_RANGE*>(PciBoardRecords().data() + gTable->RecordCount),
          gTable->FixedRangeCount};
}

Result<BOARD_PCI_RECORD*> PciGetBoardRecord(size_t index) {
  if (index >= gTable->RecordCount) return Fail(EFI_INVALID_PARAMETER);
  return &PciBoardRecords()[index];
}

size_t PciGetBoardRecordIndex(const BOARD_PCI_RECORD& record) { return &record - PciBoardRecords().data(); }

size_t PciCountHostBridges() { return std::ranges::count_if(PciBoardRecords(), IsHostBridge); }

Result<BoardRecordList> PciGetBoardChildRecords(size_t parent) {
  if (parent >= gTable->RecordCount) return Fail(EFI_INVALID_PARAMETER);
  const auto isChild = [&](const BOARD_PCI_RECORD& record) { return record.Parent == parent && !IsHostBridge(record); };
  const size_t count = std::ranges::count_if(PciBoardRecords(), isChild);
  if (count == 0) return Fail(EFI_NOT_FOUND);

  BoardRecordList children = TRY(BoardRecordList::Allocate(count));
  BOARD_PCI_RECORD** next = children.begin();
  for (BOARD_PCI_RECORD& record : PciBoardRecords()) {
    if (isChild(record)) *next++ = &record;
  }
  return children;
}

std::span<BOARD_PCI_RECORD*> PciSortRootBridgeRecords(std::span<BOARD_PCI_RECORD*> records) {
  const auto key = [](const BOARD_PCI_RECORD* record) { return uint64_t{record->Segment} << 32 | record->Bus; };
  size_t count = 0;
  for (BOARD_PCI_RECORD* record : records) {
    if (!IsRootBridge(*record)) continue;
    size_t at = count++;
    for (; at > 0 && key(records[at - 1]) > key(record); --at) records[at] = records[at - 1];
    records[at] = record;
  }
  return records.first(count);
}
