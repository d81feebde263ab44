// The PCI host bridge driver's records, which board code sees through its init hooks and through this protocol.
#pragma once

#include "protocol/board_pci.h"
#include "uefi/acpi.h"
#include "uefi/pci_host_bridge.h"

inline constexpr EFI_GUID gPciHostBridgeListProtocolGuid = Guid("6FCE3BB9-9742-4CFD-8E9E-39F98DCA3271");

// A growable list of pointers to pool blocks.
template <typename T>
struct PTR_LIST {
  uint64_t Capacity;
  uint64_t Count;
  T** Items;

  T** begin() const { return Items; }
  T** end() const { return Items + Count; }
};

struct PCI_ROOT_BRIDGE_RECORD;
struct PCI_HOT_PLUG_CONTEXT;

inline constexpr uint64_t PCI_HOST_BRIDGE_SIGNATURE = Signature("$OXUPCI$");
inline constexpr uint64_t PCI_ROOT_BRIDGE_SIGNATURE = Signature("$OXURBR$");
inline constexpr EFI_PCI_ALLOCATION_PHASE PCI_NO_PHASE_YET{0xFFFFFFFF};

struct PCI_HOST_BRIDGE_RECORD {
  EFI_PCI_HOST_BRIDGE_RESOURCE_ALLOCATION_PROTOCOL Allocation;
  EFI_HANDLE Handle;
  EFI_HANDLE ImageHandle;
  PTR_LIST<PCI_ROOT_BRIDGE_RECORD> RootBridges;  // by segment and bus
  EFI_PCI_ALLOCATION_PHASE Phase;                // the last one accepted
  uint64_t Attributes;
  bool BusEnumerationStarted;
  PCI_HOT_PLUG_CONTEXT* HotPlug;
  BOARD_PCI_RECORD* Board;
  uint64_t BoardIndex;
  BOARD_PCI_INIT_HOOK_PROTOCOL* Hooks;
  uint64_t Signature;
};
static_assert(offsetof(PCI_HOST_BRIDGE_RECORD, HotPlug) == 128 && sizeof(PCI_HOST_BRIDGE_RECORD) == 168);

// States up to 1 grew upward, and 3 and above downward.
enum PCI_WINDOW_STATE : uint32_t { PCI_WINDOW_UNALLOCATED = 0, PCI_WINDOW_FIXED = 2, PCI_WINDOW_TOP_DOWN = 4 };

struct PCI_ROOT_BRIDGE_WINDOW {
  uint64_t Base;
  uint64_t Length;
  uint64_t End;  // the last address
  uint64_t AlignmentMask;
  uint64_t Highest;  // that the allocator may use
  PCI_WINDOW_STATE State;
};
static_assert(sizeof(PCI_ROOT_BRIDGE_WINDOW) == 48);

struct PCI_ROOT_BRIDGE_PATH {
  ACPI_HID_DEVICE_PATH Acpi;
  EFI_DEVICE_PATH_PROTOCOL End;
};
static_assert(sizeof(PCI_ROOT_BRIDGE_PATH) == 16);

struct PCI_ROOT_BRIDGE_RECORD {
  EFI_PCI_ROOT_BRIDGE_IO_PROTOCOL Io;
  EFI_HANDLE Handle;  // null while no protocol is installed
  EFI_HANDLE ImageHandle;
  PCI_ROOT_BRIDGE_PATH* DevicePath;
  PCI_HOST_BRIDGE_RECORD* Host;
  uint64_t Reserved0;
  uint64_t SupportedAttributes;
  uint64_t CurrentAttributes;
  PTR_LIST<ACPI_QWORD_DESCRIPTOR> Descriptors;  // its bus range and its requests
  uint64_t Reserved1;
  bool BusesSet;
  bool Submitted;
  bool Allocated;
  bool Hidden;  // set by a hook: no protocols, no enumeration
  bool BusRangeCached;
  uint64_t FirstBus;
  uint64_t LastBus;
  const char* AcpiName;
  PCI_ROOT_BRIDGE_WINDOW BusWindow;
  PCI_ROOT_BRIDGE_WINDOW IoWindow;
  PCI_ROOT_BRIDGE_WINDOW Memory32Window;
  PCI_ROOT_BRIDGE_WINDOW Memory64Window;
  BOARD_PCI_RECORD* Board;
  uint64_t BoardIndex;
  BOARD_PCI_INIT_HOOK_PROTOCOL* Hooks;
  uint64_t Signature;
  uint16_t BusOffset;  // by how much a hook moved the first bus
  void* Configuration;
};
static_assert(offsetof(PCI_ROOT_BRIDGE_RECORD, Hidden) == 243 && offsetof(PCI_ROOT_BRIDGE_RECORD, BusWindow) == 272);
static_assert(sizeof(PCI_ROOT_BRIDGE_RECORD) == 512);

struct PCI_HOST_BRIDGE_LIST_PROTOCOL {
  uint64_t Count;
  PCI_HOST_BRIDGE_RECORD* HostBridges;

  PCI_HOST_BRIDGE_RECORD* begin() const { return HostBridges; }
  PCI_HOST_BRIDGE_RECORD* end() const { return HostBridges + Count; }
};
