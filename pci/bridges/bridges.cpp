#include "pci/bridges/bridges.h"

#include "lib/protocols.h"
#include "pci/allocation/allocation_protocol.h"
#include "pci/allocation/descriptors.h"
#include "pci/bridges/board_table.h"
#include "pci/bridges/init_hooks.h"
#include "pci/bridges/ptr_list.h"
#include "pci/root_bridge_io/root_bridge_io.h"

PCI_HOST_BRIDGE_LIST_PROTOCOL gHostBridges;

namespace {

// Hooks that decline are no failure.
template <typename Record>
EFI_STATUS OfferToBoard(Record& record, PCI_INIT_STEP step, void* argumentA = nullptr, void* argumentB = nullptr) {
  const EFI_STATUS status = PciCallBoardInitHooks(record.Hooks, *record.Board,
                                                  {PCI_INIT_HOOK_SIGNATURE, step, &record, argumentA, argumentB});
  return status == EFI_UNSUPPORTED ? EFI_SUCCESS : status;
}

ACPI_QWORD_DESCRIPTOR BusRangeOf(const BOARD_PCI_RECORD& board, const BOARD_PCI_RECORD* next) {
  const uint64_t end = next != nullptr && next->Segment == board.Segment ? next->Bus : kLastPciBus + 1;
  return {.ResType = ACPI_RESOURCE_BUS,
          .AddrSpaceGranularity = 1,
          .AddrRangeMin = board.Bus,
          .AddrRangeMax = end - 1,
          .AddrLen = end - board.Bus};
}

void CompleteDevicePath(PCI_ROOT_BRIDGE_PATH& path, uint32_t uid) {
  path = {
      .Acpi = {.HID = path.Acpi.HID != 0 ? path.Acpi.HID : EISA_ID_PCI_ROOT,
               .UID = path.Acpi.UID != 0 ? path.Acpi.UID : uid},
      .End = END_DEVICE_PATH_NODE,
  };
}

EFI_STATUS PublishRootBridge(PCI_ROOT_BRIDGE_RECORD& root, const BOARD_PCI_RECORD* next, uint32_t uid) {
  root.Io = kPciRootBridgeIo;
  root.Io.ParentHandle = root.Host->Handle;
  root.Io.SegmentNumber = root.Board->Segment;

  ACPI_QWORD_DESCRIPTOR buses = BusRangeOf(*root.Board, next);
  root.BusOffset = root.Board->Bus;
  root.DevicePath = TRY(PoolPtr<PCI_ROOT_BRIDGE_PATH>::Allocate()).Release();
  RETURN_IF_ERROR(OfferToBoard(root, PCI_INIT_STEP_ROOT_RESOURCES, &buses, root.DevicePath));
  root.BusOffset = static_cast<uint16_t>(buses.AddrRangeMin - root.Board->Bus);
  RETURN_IF_ERROR(PciAppendDescriptor(root, buses));

  CompleteDevicePath(*root.DevicePath, uid);
  return gBS->InstallMultipleProtocolInterfaces(&root.Handle, &gEfiPciRootBridgeIoProtocolGuid, &root.Io,
                                                &gEfiDevicePathProtocolGuid, root.DevicePath, nullptr);
}

Result<PCI_ROOT_BRIDGE_RECORD*> AddRootBridge(PCI_HOST_BRIDGE_RECORD& host, BOARD_PCI_RECORD& board) {
  uint64_t position = host.RootBridges.Count;
  PCI_ROOT_BRIDGE_RECORD* root = TRY(PtrListAppend(host.RootBridges, TRY(PoolPtr<PCI_ROOT_BRIDGE_RECORD>::Allocate())));
  const bool decodes64 = (host.Attributes & EFI_PCI_HOST_BRIDGE_MEM64_DECODE) != 0;
  *root = {
      .ImageHandle = gImageHandle,
      .Host = &host,
      .SupportedAttributes = board.Attributes | (decodes64 ? EFI_PCI_ATTRIBUTE_DUAL_ADDRESS_CYCLE : 0),
      .AcpiName = board.AcpiName,
      .Board = &board,
      .BoardIndex = PciGetBoardRecordIndex(board),
      .Hooks = host.Hooks,
      .Signature = PCI_ROOT_BRIDGE_SIGNATURE,
  };
  RETURN_IF_ERROR(OfferToBoard(*root, PCI_INIT_STEP_ROOT_BRIDGE, &position));
  return root;
}

EFI_STATUS CreateRootBridges(PCI_HOST_BRIDGE_RECORD& host, uint32_t firstUid) {
  const Result<BoardRecordList> children = PciGetBoardChildRecords(host.BoardIndex);
  if (!children) return children.Status() == EFI_NOT_FOUND ? EFI_SUCCESS : children.Status();

  const std::span<BOARD_PCI_RECORD*> boards = PciSortRootBridgeRecords(*children);
  for (uint32_t i = 0; i < boards.size(); ++i) {
    PCI_ROOT_BRIDGE_RECORD& root = *TRY(AddRootBridge(host, *boards[i]));
    if (!root.Hidden)
      RETURN_IF_ERROR(PublishRootBridge(root, i + 1 < boards.size() ? boards[i + 1] : nullptr, firstUid + i));
  }
  return EFI_SUCCESS;
}

EFI_STATUS CreateHostBridge(PCI_HOST_BRIDGE_RECORD& host, BOARD_PCI_RECORD& board, uint32_t firstUid) {
  host = {
      .Allocation = kPciResourceAllocation,
      .ImageHandle = gImageHandle,
      .Phase = PCI_NO_PHASE_YET,
      .Attributes = board.Attributes,
      .Board = &board,
      .BoardIndex = PciGetBoardRecordIndex(board),
      .Hooks = FindProtocol<BOARD_PCI_INIT_HOOK_PROTOCOL>(gBoardPciInitHookProtocolGuid),
      .Signature = PCI_HOST_BRIDGE_SIGNATURE,
  };
  RETURN_IF_ERROR(OfferToBoard(host, PCI_INIT_STEP_HOST_BRIDGE));
  InstallProtocol(host.Handle, gEfiPciHostBridgeResourceAllocationProtocolGuid, &host.Allocation);
  return CreateRootBridges(host, firstUid);
}

}  // namespace

EFI_STATUS PciCreateBridges() {
  const std::span hosts = TRY(PoolArray<PCI_HOST_BRIDGE_RECORD>::Allocate(PciCountHostBridges())).Release();
  gHostBridges = {hosts.size(), hosts.data()};

  PCI_HOST_BRIDGE_RECORD* host = hosts.data();
  uint32_t uid = 0;
  for (BOARD_PCI_RECORD& board : PciBoardRecords()) {
    if (!IsHostBridge(board)) continue;
    RETURN_IF_ERROR(CreateHostBridge(*host, board, uid));
    uid += host->RootBridges.Count;
    ++host;
  }
  return EFI_SUCCESS;
}

void PciWithdrawRootBridge(PCI_ROOT_BRIDGE_RECORD& root) {
  if (root.Handle == nullptr) return;
  gBS->UninstallMultipleProtocolInterfaces(root.Handle, &gEfiPciRootBridgeIoProtocolGuid, &root.Io,
                                           &gEfiDevicePathProtocolGuid, root.DevicePath, nullptr);
  root.Handle = nullptr;
}

void PciWithdrawBridges() {
  for (PCI_HOST_BRIDGE_RECORD& host : gHostBridges) {
    for (PCI_ROOT_BRIDGE_RECORD* root : host.RootBridges) PciWithdrawRootBridge(*root);
    if (host.Handle != nullptr)
      gBS->UninstallProtocolInterface(host.Handle, &gEfiPciHostBridgeResourceAllocationProtocolGuid, &host.Allocation);
  }
}

PCI_ROOT_BRIDGE_RECORD* PciFindRootBridgeByHandle(const PCI_HOST_BRIDGE_RECORD& host, EFI_HANDLE handle) {
  for (PCI_ROOT_BRIDGE_RECORD* root : host.RootBridges) {
    if (handle != nullptr && root->Handle == handle) return root;
  }
  return nullptr;
}

PCI_ROOT_BRIDGE_RECORD* NextVisibleRootBridge(const PCI_HOST_BRIDGE_RECORD& host, const PCI_ROOT_BRIDGE_RECORD* after) {
  for (PCI_ROOT_BRIDGE_RECORD* root : host.RootBridges) {
    if (after == nullptr && !root->Hidden) return root;
    if (root == after) after = nullptr;
  }
  return nullptr;
}

Result<uint64_t> LastBusBefore(const PCI_ROOT_BRIDGE_RECORD& root, const PCI_ROOT_BRIDGE_RECORD* next) {
  if (next == nullptr || next->Board->Segment != root.Board->Segment) return kLastPciBus;
  const ACPI_QWORD_DESCRIPTOR& buses = *TRY(PciFindBusDescriptor(*next));
  const bool hasNone = buses.AddrRangeMin == 0 && buses.AddrRangeMax == 0 && buses.AddrLen == 0;
  return hasNone ? kLastPciBus : buses.AddrRangeMin - 1;
}
