// The board's PCI table, its init hook and its answer to a shortage of address space.
#include "lib/hardware.h"
#include "platform/board/flash_layout.h"
#include "platform/core/pci_board/fabric.h"
#include "protocol/pci_host_bridge_list.h"
#include "record/pcd_tokens.h"
#include "uefi/dxe_services.h"

namespace {

enum RecordIndex : uint32_t { kHost, kMainRoot, kChipsetRoot, kSecondDieRoot, kSlotPort, kSlot, kRecordCount };

constexpr uint64_t kLegacyDecodes = EFI_PCI_ATTRIBUTE_ISA_MOTHERBOARD_IO | EFI_PCI_ATTRIBUTE_ISA_IO_16 |
                                    EFI_PCI_ATTRIBUTE_VGA_MEMORY | EFI_PCI_ATTRIBUTE_VGA_IO_16;

struct [[gnu::packed]] Table {
  BOARD_PCI_TABLE Header{.RecordCount = kRecordCount, .FixedRangeCount = 4};
  BOARD_PCI_RECORD Records[kRecordCount] = {
      {.Attributes = EFI_PCI_HOST_BRIDGE_COMBINE_MEM_PMEM | EFI_PCI_HOST_BRIDGE_MEM64_DECODE,
       .Role = BOARD_PCI_HOST_BRIDGE},
      {.Parent = kHost,
       .Bus = 0x00,
       .Attributes = kLegacyDecodes,
       .AcpiName = {'P', 'C', 'I', '0'},
       .Role = BOARD_PCI_ROOT_BRIDGE},
      {.Parent = kHost, .Bus = 0x80, .AcpiName = {'P', 'C', 'I', '1'}, .Role = BOARD_PCI_ROOT_BRIDGE},
      {.Parent = kHost, .Bus = 0xC0, .AcpiName = {'P', 'C', 'I', '2'}, .Role = BOARD_PCI_ROOT_BRIDGE},
      {.Parent = kMainRoot,
       .Device = 2,
       .Role = BOARD_PCI_HOT_PLUG_CAPABLE,
       .HotPlug = BOARD_PCI_HOT_PLUG_BRIDGE,
       .Settings = BOARD_PCI_OWN_VARIABLES,
       .DefaultPadding = {.Buses = 3, .Io = 4 * KiB, .Memory32 = 2 * MiB, .Prefetchable64 = 256 * MiB}},
      {.Parent = kSlotPort},
  };
  BOARD_PCI_FIXED_RANGE FixedRanges[4] = {
      {0x0000, 0x1000, EfiGcdIoTypeIo, BOARD_PCI_IO_RANGE},
      {PCI_ECAM_BASE, 256 * MiB, EfiGcdMemoryTypeReserved, EFI_MEMORY_UC},
      {FLASH_WINDOW_BASE, FLASH_SIZE, EfiGcdMemoryTypeMemoryMappedIo, EFI_MEMORY_UC | EFI_MEMORY_RUNTIME},
      {0xFE000000, 32 * MiB, EfiGcdMemoryTypeReserved, EFI_MEMORY_UC},  // the chipset and the board's controllers
  };
};

// The table also serves processors with more root bridges than this one has.
EFI_STATUS HideAbsentRootBridges(BOARD_PCI_INIT_HOOK_PROTOCOL*, const uint64_t*, PCI_INIT_HOOK_PARAMS* params) {
  if (params->Step != PCI_INIT_STEP_ROOT_BRIDGE) return EFI_UNSUPPORTED;
  auto& root = *static_cast<PCI_ROOT_BRIDGE_RECORD*>(params->Record);
  root.Hidden = !FabricHasRootBridge(root.Board->Bus);
  return EFI_SUCCESS;
}

constinit Table gTable;
constinit BOARD_PCI_TABLE_PROTOCOL gTableProtocol = {.Table = &gTable.Header};
constinit BOARD_PCI_INIT_HOOK_PROTOCOL gHooks = {.DefaultHook = HideAbsentRootBridges};
constinit PCI_OUT_OF_RESOURCES_HANDLER_PROTOCOL gHandler = {.OnOutOfResources = [](uint8_t* decline) { *decline = 0; }};

}  // namespace

EFI_STATUS ModuleMain() {
  RETURN_IF_ERROR(PcdSetBytes(PCD_ECAM_BASES, BytesOf(PCI_ECAM_BASE)));
  RETURN_IF_ERROR(PcdSet(PCD_ECAM_SEGMENT_COUNT, 1));
  RETURN_IF_ERROR(InstallFabricServices());
  RETURN_IF_ERROR(InstallProtocol(gBoardPciInitHookProtocolGuid, &gHooks));
  RETURN_IF_ERROR(InstallProtocol(gPciOutOfResourcesHandlerProtocolGuid, &gHandler));
  return InstallProtocol(gBoardPciTableProtocolGuid, &gTableProtocol);
}
