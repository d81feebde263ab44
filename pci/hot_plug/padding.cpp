// Works out each hot-plug bridge's padding from the board's table and the per-device variables.
#include "lib/device_path.h"
#include "pci/bridges/board_table.h"
#include "pci/bridges/ptr_list.h"
#include "pci/hot_plug/hot_plug.h"
#include "pci/hot_plug/setup_variables.h"

namespace {

using Devices = std::span<BOARD_PCI_RECORD* const>;

bool IsHotPlugBridge(const BOARD_PCI_RECORD& record) {
  return (record.Role & BOARD_PCI_HOT_PLUG_CAPABLE) != 0 && (record.HotPlug & BOARD_PCI_HOT_PLUG_BRIDGE) != 0;
}

bool HasOwnVariables(const BOARD_PCI_RECORD& record) { return (record.Settings & BOARD_PCI_OWN_VARIABLES) != 0; }

Result<bool> WantsPadding(const BOARD_PCI_RECORD& record) {
  return !HasOwnVariables(record) || TRY(PciReadDeviceSetup(record)).NoHotPlugPadding == 0;
}

bool LiesBelow(const BOARD_PCI_RECORD& bridge, const PCI_ROOT_BRIDGE_RECORD& root) {
  if (PciGetBoardRecordIndex(bridge) == 0 || &bridge == root.Board) return false;
  const BOARD_PCI_RECORD* record = &bridge;
  // A chain that is longer than the table runs in a circle.
  for (size_t steps = PciBoardRecords().size(); steps > 0 && record != nullptr && record->Parent != 0; --steps) {
    if (record->Parent == root.BoardIndex) return true;
    record = PciGetBoardRecord(record->Parent).ValueOr(nullptr);
  }
  return false;
}

// The root bridge's path, and a PCI node for each bridge on the way down. The device lies below the root bridge.
Result<PoolPtr<EFI_DEVICE_PATH_PROTOCOL>> PathOf(const BOARD_PCI_RECORD& device, const PCI_ROOT_BRIDGE_RECORD& root) {
  const PCI_DEVICE_PATH node{.Function = device.Function, .Device = device.Device};
  const BOARD_PCI_RECORD& parent = *TRY(PciGetBoardRecord(device.Parent));
  if (IsRootBridge(parent) || parent.Parent == 0)
    return AppendDevicePathNodes(&root.DevicePath->Acpi.Header, BytesOf(node));
  return AppendDevicePathNodes(TRY(PathOf(parent, root)).Get(), BytesOf(node));
}

void Add(PCI_HOT_PLUG_PADDING& sum, const PCI_HOT_PLUG_PADDING& more) {
  sum.Buses += more.Buses;
  sum.Io += more.Io;
  sum.Reserved += more.Reserved;
  sum.Memory32 += more.Memory32;
  sum.Prefetchable32 += more.Prefetchable32;
  sum.Memory64 += more.Memory64;
  sum.Prefetchable64 += more.Prefetchable64;
}

// `children` are those that count and have variables of their own.
Result<PCI_HOT_PLUG_PADDING> PaddingOf(const BOARD_PCI_RECORD& bridge, Devices children) {
  if (HasOwnVariables(bridge)) return PciAccessHotPlugPadding(bridge, bridge.DefaultPadding);
  if (children.empty()) return bridge.DefaultPadding;
  PCI_HOT_PLUG_PADDING sum{};
  for (const BOARD_PCI_RECORD* child : children) Add(sum, TRY(PciAccessHotPlugPadding(*child, bridge.DefaultPadding)));
  return sum;
}

EFI_STATUS PciGetBridgePadding(PCI_ROOT_BRIDGE_RECORD& root, const BOARD_PCI_RECORD& bridge, Devices children) {
  PCI_HOT_PLUG_CONTEXT*& context = root.Host->HotPlug;
  if (context == nullptr) context = TRY(PoolPtr<PCI_HOT_PLUG_CONTEXT>::Allocate()).Release();

  PoolPtr controller = TRY(PathOf(bridge, root));
  PoolPtr bus = TRY(PathOf(bridge, root));
  PCI_HOT_PLUG_ENTRY& entry = *TRY(PtrListAppend(context->Entries, TRY(PoolPtr<PCI_HOT_PLUG_ENTRY>::Allocate())));
  entry = {{controller.Release(), bus.Release()}, &root, &bridge, PciGetBoardRecordIndex(bridge)};
  entry.Padding = TRY(PaddingOf(bridge, children));
  return EFI_SUCCESS;
}

EFI_STATUS InitBridge(PCI_ROOT_BRIDGE_RECORD& root, const BOARD_PCI_RECORD& bridge) {
  if (!TRY(WantsPadding(bridge)) || !LiesBelow(bridge, root)) return EFI_SUCCESS;

  const BoardRecordList children = TRY(PciGetBoardChildRecords(PciGetBoardRecordIndex(bridge)));
  bool anyCounts = false;
  size_t listed = 0;
  for (BOARD_PCI_RECORD* child : children) {
    if ((child->HotPlug & BOARD_PCI_NO_PADDING) != 0 || !TRY(WantsPadding(*child))) continue;
    anyCounts = true;
    if (HasOwnVariables(*child)) children[listed++] = child;
  }
  return anyCounts ? PciGetBridgePadding(root, bridge, Devices(children).first(listed)) : EFI_SUCCESS;
}

}  // namespace

EFI_STATUS PciInitRootBridgeHotPlug(PCI_ROOT_BRIDGE_RECORD& root) {
  for (const BOARD_PCI_RECORD& record : PciBoardRecords()) {
    const EFI_STATUS status = IsHotPlugBridge(record) ? InitBridge(root, record) : EFI_SUCCESS;
    if (IsError(status) && status != EFI_NOT_FOUND) return status;
  }
  return EFI_SUCCESS;
}
