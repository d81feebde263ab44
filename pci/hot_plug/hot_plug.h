// Hot-plug padding: the room that the bus driver is to leave behind each hot-plug bridge.
#pragma once

#include "protocol/pci_host_bridge_list.h"

struct PCI_HOT_PLUG_ENTRY {
  EFI_HPC_LOCATION Location;  // two copies of the bridge's path
  PCI_ROOT_BRIDGE_RECORD* Root;
  const BOARD_PCI_RECORD* Bridge;
  uint64_t BridgeIndex;
  PCI_HOT_PLUG_PADDING Padding;
};
static_assert(sizeof(PCI_HOT_PLUG_ENTRY) == 96);

// One for each host bridge that has hot-plug bridges.
struct PCI_HOT_PLUG_CONTEXT {
  EFI_PCI_HOT_PLUG_INIT_PROTOCOL Protocol;
  PTR_LIST<PCI_HOT_PLUG_ENTRY> Entries;
  uint64_t Reserved;
};
static_assert(sizeof(PCI_HOT_PLUG_CONTEXT) == 56);

// Once variables can be read: works out the padding, installs the protocol and closes the event.
void PciOnVariableArchReady(EFI_EVENT event, void* context);

// Adds an entry for each hot-plug bridge below the root bridge.
EFI_STATUS PciInitRootBridgeHotPlug(PCI_ROOT_BRIDGE_RECORD& root);
