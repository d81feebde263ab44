// What the board tells the PCI host bridge driver: its devices, its fixed ranges, and the hooks that adjust them.
#pragma once

#include "uefi/base.h"

inline constexpr EFI_GUID gBoardPciTableProtocolGuid = Guid("4FC0733F-6FD2-491B-A890-5374521BF48F");
inline constexpr EFI_GUID gBoardPciInitHookProtocolGuid = Guid("EC63428D-66CA-4BF9-82AE-840F6D5C2305");
inline constexpr EFI_GUID gPciOutOfResourcesHandlerProtocolGuid = Guid("0DE50221-FAAA-45BA-90B9-7BCC26EC60CF");

// What to reserve behind a hot-plug bridge. Also the content of a "PCI_DEV_%X_HTP" variable.
struct [[gnu::packed]] PCI_HOT_PLUG_PADDING {
  uint64_t Buses;
  uint64_t Io;
  uint64_t Reserved;
  uint64_t Memory32;
  uint64_t Prefetchable32;
  uint64_t Memory64;
  uint64_t Prefetchable64;
};
static_assert(sizeof(PCI_HOT_PLUG_PADDING) == 56);

// BOARD_PCI_RECORD::Role
inline constexpr uint8_t BOARD_PCI_HOST_BRIDGE = 0x01;
inline constexpr uint8_t BOARD_PCI_ROOT_BRIDGE = 0x02;
inline constexpr uint8_t BOARD_PCI_HOT_PLUG_CAPABLE = 0x04;
// BOARD_PCI_RECORD::HotPlug
inline constexpr uint8_t BOARD_PCI_NO_PADDING = 0x01;  // left out of its parent's sum
inline constexpr uint8_t BOARD_PCI_HOT_PLUG_BRIDGE = 0x10;
// BOARD_PCI_RECORD::Settings
inline constexpr uint8_t BOARD_PCI_OWN_VARIABLES = 0x10;

// A record is named by its index in the table.
struct [[gnu::packed]] BOARD_PCI_RECORD {
  uint32_t Parent;  // 0 ends a chain
  uint32_t Segment;
  uint8_t Bus;
  uint8_t Device;
  uint8_t Function;
  uint8_t Reserved0[5];
  uint64_t Attributes;  // a host bridge's allocation attributes, or the ones that a root bridge supports
  char AcpiName[4];     // of a root bridge's Device object; terminated when shorter
  uint8_t Reserved1[29];
  uint8_t Role;
  uint8_t Reserved2;
  uint8_t HotPlug;
  uint8_t Reserved3;
  uint8_t Settings;
  uint8_t Reserved4[207];
  PCI_HOT_PLUG_PADDING DefaultPadding;
  uint32_t InitHook;  // 0 for none
  uint8_t Reserved5[16];
};
static_assert(offsetof(BOARD_PCI_RECORD, Role) == 57 && offsetof(BOARD_PCI_RECORD, DefaultPadding) == 269);
static_assert(sizeof(BOARD_PCI_RECORD) == 345);

inline constexpr uint64_t BOARD_PCI_IO_RANGE = UINT64_MAX;

struct [[gnu::packed]] BOARD_PCI_FIXED_RANGE {
  uint64_t Base;
  uint64_t Length;
  uint32_t GcdType;     // the driver corrects it to what the GCD says
  uint64_t Attributes;  // of memory, or BOARD_PCI_IO_RANGE
  uint64_t Reserved;
};
static_assert(sizeof(BOARD_PCI_FIXED_RANGE) == 36);

// The records follow, and then the fixed ranges.
struct [[gnu::packed]] BOARD_PCI_TABLE {
  uint8_t Reserved[24];
  uint32_t RecordCount;
  uint32_t FixedRangeCount;
};
static_assert(sizeof(BOARD_PCI_TABLE) == 32);

struct BOARD_PCI_TABLE_PROTOCOL {
  uint64_t Reserved[2];
  BOARD_PCI_TABLE* Table;
};

enum PCI_INIT_STEP : uint32_t {
  PCI_INIT_STEP_HOST_BRIDGE = 12,
  PCI_INIT_STEP_ROOT_BRIDGE = 13,     // A: its 64-bit position within the host bridge
  PCI_INIT_STEP_ROOT_RESOURCES = 14,  // A: its bus descriptor, B: its device path; the hook may change both
};

inline constexpr uint64_t PCI_INIT_HOOK_SIGNATURE = Signature("$PCIINIT");

struct PCI_INIT_HOOK_PARAMS {
  uint64_t Signature;
  PCI_INIT_STEP Step;
  void* Record;  // a PCI_HOST_BRIDGE_RECORD or a PCI_ROOT_BRIDGE_RECORD
  void* ArgumentA;
  void* ArgumentB;
  uint64_t Reserved;
};
static_assert(sizeof(PCI_INIT_HOOK_PARAMS) == 48);

struct BOARD_PCI_INIT_HOOK_PROTOCOL {
  // EFI_UNSUPPORTED declines.
  using Hook = EFI_STATUS (*)(BOARD_PCI_INIT_HOOK_PROTOCOL* self, const uint64_t* number, PCI_INIT_HOOK_PARAMS* params);

  uint64_t Reserved;
  uint64_t HookCount;
  Hook DefaultHook;  // number 0; hooks 1 to HookCount follow
};

struct PCI_OUT_OF_RESOURCES_HANDLER_PROTOCOL {
  void* Reserved;
  // Leaves 1 to keep the MMIO hole from being enlarged.
  void (*OnOutOfResources)(uint8_t* decline);
};
