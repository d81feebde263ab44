// Start-up: from the board's table to bridges, and from there to devices with addresses.
#include "lib/device_path.h"
#include "pci/tests/pci_machine.h"
#include "platform/board/pci_function.h"
#include "uefi/status_code.h"

namespace {

using testing::Pair;

// The result of the node search is dereferenced unchecked, so the root bridge must have a handle
// whose device path holds an ACPI node. A hidden root bridge has a null handle and cannot be
// asked.
uint32_t UidOf(const PCI_ROOT_BRIDGE_RECORD& root) {
  return FindDevicePathNode<ACPI_HID_DEVICE_PATH>(DevicePathOf(root.Handle))->UID;
}

// The default hook and hook 1.
void UseHooks(BOARD_PCI_INIT_HOOK_PROTOCOL::Hook common, BOARD_PCI_INIT_HOOK_PROTOCOL::Hook own) {
  // The struct is static because the installed protocol keeps pointing at it after this function
  // returns. First sits directly behind Head, as the single entry that HookCount announces.
  static struct {
    BOARD_PCI_INIT_HOOK_PROTOCOL Head;
    BOARD_PCI_INIT_HOOK_PROTOCOL::Hook First;
  } hooks;
  hooks = {{.HookCount = 1, .DefaultHook = common}, own};
  // The hooks installed so far go first, so that a lookup by GUID finds the replacement.
  // Uninstall() takes the first handle it finds, so one such protocol must be present.
  Uninstall(gBoardPciInitHookProtocolGuid);
  InstallProtocol(gBoardPciInitHookProtocolGuid, &hooks);
}

// The progress codes that were reported with the host bridge driver's caller id.
std::vector<uint32_t> gHostBridgeProgress;

TEST(PciBridges, RootBridgesAreOrderedAndFixedRangesOwned) {
  // The status handler captures nothing and therefore writes to a global, which has to be emptied
  // before the machine starts.
  gHostBridgeProgress.clear();
  Machine machine(WithoutBusDriver([] {
    FindProtocol<EFI_RSC_HANDLER_PROTOCOL>(gEfiRscHandlerProtocolGuid)
        ->Register(
            [](uint32_t type, uint32_t value, uint32_t, const EFI_GUID* caller, const EFI_STATUS_CODE_DATA*) {
              constexpr EFI_GUID kHostBridgeDriver = Guid("80E66E0A-CCD1-43FA-A7B1-2D5EE0F13910");
              if (type == EFI_PROGRESS_CODE && caller != nullptr && *caller == kHostBridgeDriver)
                gHostBridgeProgress.push_back(value);
              return EFI_SUCCESS;
            },
            TPL_HIGH_LEVEL);
    // The root bridges are listed with bus 0x80 first, to show that they get sorted. The space
    // added below spans 0xFEC00000 to 0xFEDFFFFF and so covers both fixed ranges, the second of
    // which claims to be reserved.
    UseTable({kHostRecord, RootRecord(0x80), RootRecord(0x00)},
             {{0xFEC00000, 0x1000, EfiGcdMemoryTypeMemoryMappedIo, EFI_MEMORY_UC},
              {0xFED00000, 0x1000, EfiGcdMemoryTypeReserved, EFI_MEMORY_UC}});
    // The chipset's registers, which the platform knows of already.
    Gcd().AddMemorySpace(EfiGcdMemoryTypeMemoryMappedIo, 0xFEC00000, 2 * MiB, EFI_MEMORY_UC | EFI_MEMORY_WB);
  }));
  EXPECT_THAT(gHostBridgeProgress, ElementsAre(0x00061004));
  EXPECT_EQ(HandlesWith(gEfiPciRootBridgeIoProtocolGuid).size(), 2U);
  // Each range ends one bus before the next root bridge begins, here 0x80 - 1 = 0x7F, and the last
  // one runs to 0xFF.
  EXPECT_THAT(Buses(Root(0)), Pair(0x00, 0x7F));
  EXPECT_THAT(Buses(Root(1)), Pair(0x80, 0xFF));
  // Bus 0x80 came first in the table but gets UID 1, so UIDs follow the sorted order.
  EXPECT_EQ(UidOf(Root(1)), 1U);
  EXPECT_EQ(Root().SupportedAttributes, EFI_PCI_ATTRIBUTE_DUAL_ADDRESS_CYCLE);

  // Adding the space gave it no owner. A matching image handle shows that the host bridge driver
  // allocated the range for itself.
  EXPECT_EQ(SpaceAt(0xFEC00000).ImageHandle, Host().ImageHandle);
  EXPECT_EQ(SpaceAt(0xFEC00000).Attributes, EFI_MEMORY_UC);
  // The two ranges cover 0xFEC00000 to 0xFEC00FFF and 0xFED00000 to 0xFED00FFF. This address lies
  // in neither, yet has to end up uncached as well.
  EXPECT_EQ(SpaceAt(0xFEC80000).Attributes, EFI_MEMORY_UC) << "between two uncached ranges";
  EXPECT_EQ(SpaceAt(0xFED00000).ImageHandle, Host().ImageHandle);
  const auto* table = FindProtocol<BOARD_PCI_TABLE_PROTOCOL>(gBoardPciTableProtocolGuid)->Table;
  // The fixed ranges start right behind the last record, in the layout that UseTable() writes.
  // They are read back from the installed table because the driver corrects the type there:
  // ranges[1] went in as reserved.
  const auto* ranges = reinterpret_cast<const BOARD_PCI_FIXED_RANGE*>(reinterpret_cast<const uint8_t*>(table + 1) +
                                                                      table->RecordCount * sizeof(BOARD_PCI_RECORD));
  EXPECT_EQ(uint32_t{ranges[1].GcdType}, uint32_t{EfiGcdMemoryTypeMemoryMappedIo}) << "the type that the GCD has there";
  EXPECT_EQ(SpaceAt(0xD0000000).GcdMemoryType, EfiGcdMemoryTypeMemoryMappedIo);
}

TEST(PciBridges, BusRangesEndWithTheirSegmentAndUidsCountAcrossHosts) {
  Machine machine(WithoutBusDriver([] {
    BOARD_PCI_RECORD secondHostsRoot = RootRecord(0, 2);
    // Parent is an index into the table, and 3 is the second host record. The other root bridges
    // leave it at 0 and so belong to the first host.
    secondHostsRoot.Parent = 3;
    UseTable({kHostRecord, RootRecord(0, 1), RootRecord(0), kHostRecord, secondHostsRoot});
  }));
  // The next root bridge also starts at bus 0 but in segment 1, so it does not cut this range
  // short. Segment 0 comes first although the table lists segment 1 before it.
  EXPECT_THAT(Buses(Root(0)), Pair(0, 255));
  EXPECT_EQ(Root(1).Io.SegmentNumber, 1U);
  // The first host's root bridges took UIDs 0 and 1, and the count goes on from there.
  EXPECT_EQ(UidOf(*Host(1).RootBridges.Items[0]), 2U);

  uint32_t id = 0;
  EXPECT_EQ(Root(0).Io.Pci.Read(&Root(0).Io, EfiPciWidthUint32, EFI_PCI_ADDRESS{.Bus = 255}.Word(), 1, &id),
            EFI_SUCCESS);
  EXPECT_EQ(Root(1).Io.Pci.Read(&Root(1).Io, EfiPciWidthUint32, 0, 1, &id), EFI_UNSUPPORTED)
      << "segment 1 has no window";
  machine.ReadyToBoot();
  // A full segment has 256 buses, one more than a byte can hold, so the length must not wrap to 0.
  EXPECT_EQ(Root(0).BusWindow.Length, 256U);
}

TEST(PciBridges, HooksHideARootBridgeAndMoveAnother) {
  Machine machine(WithoutBusDriver([] {
    BOARD_PCI_RECORD moved = RootRecord(0x80);
    moved.InitHook = 1;
    UseTable({kHostRecord, RootRecord(0x00), moved});
    UseHooks(
        [](auto*, const uint64_t*, PCI_INIT_HOOK_PARAMS* params) {
          // A hook is called for several steps and answers EFI_UNSUPPORTED to those it has no work
          // for, which does not stop the start.
          if (params->Step != PCI_INIT_STEP_ROOT_BRIDGE) return EFI_UNSUPPORTED;
          static_cast<PCI_ROOT_BRIDGE_RECORD*>(params->Record)->Hidden =
              *static_cast<uint64_t*>(params->ArgumentA) == 0;
          return EFI_SUCCESS;
        },
        [](auto*, const uint64_t* number, PCI_INIT_HOOK_PARAMS* params) {
          // The number handed in is the record's InitHook, so this hook acts for the bridge at bus
          // 0x80 alone.
          if (*number != 1 || params->Step != PCI_INIT_STEP_ROOT_RESOURCES) return EFI_UNSUPPORTED;
          // Raising the start of the bus range from 0x80 to 0x90 gives the offset of 0x10 that is
          // expected below.
          static_cast<ACPI_QWORD_DESCRIPTOR*>(params->ArgumentA)->AddrRangeMin = 0x90;
          return EFI_SUCCESS;
        });
  }));
  // A hidden root bridge keeps its place in the list and its UID 0, but gets no handle, so the
  // visible one still has UID 1.
  EXPECT_EQ(Root(0).Handle, nullptr);
  EXPECT_EQ(UidOf(Root(1)), 1U);
  EXPECT_EQ(Root(1).BusOffset, 0x10);

  // A null handle asks for the first root bridge. The walk passes over the hidden one, and the
  // next call finds the end.
  EFI_HANDLE handle = nullptr;
  EXPECT_EQ(Host().Allocation.GetNextRootBridge(&Host().Allocation, &handle), EFI_SUCCESS);
  EXPECT_EQ(handle, Root(1).Handle);
  EXPECT_EQ(Host().Allocation.GetNextRootBridge(&Host().Allocation, &handle), EFI_NOT_FOUND);
}

TEST(PciBridges, AFailedStartLeavesNoProtocolBehind) {
  // Hook 1 exists and its error is passed on. Hook 5 lies beyond the HookCount of 1 and makes the
  // record itself invalid.
  const std::pair<uint32_t, EFI_STATUS> cases[] = {{1, EFI_DEVICE_ERROR}, {5, EFI_INVALID_PARAMETER}};
  for (const auto& [hook, expected] : cases) {
    Machine machine(WithoutBusDriver([hook] {
      BOARD_PCI_RECORD failing = RootRecord(0x80);
      failing.InitHook = hook;
      // The failing root bridge sorts behind a good one, so whatever was set up for the good one
      // must be gone too.
      UseTable({kHostRecord, RootRecord(0x00), failing});
      UseHooks([](auto*, auto*, auto*) { return EFI_UNSUPPORTED; },
               [](auto*, auto*, auto*) { return EFI_DEVICE_ERROR; });
    }));
    EXPECT_EQ(machine.ModuleStatus("PciHostBridgeDriver"), expected);
    EXPECT_FALSE(IsProtocolInstalled(gEfiPciRootBridgeIoProtocolGuid));
    EXPECT_FALSE(IsProtocolInstalled(gEfiPciHostBridgeResourceAllocationProtocolGuid));
  }
  // The unary plus turns each lambda into a plain function pointer. Two closures have different
  // types and could not share one braced list.
  for (void (*prepare)() : {+[] { UseTable({RootRecord(0)}); }, +[] { Uninstall(gBoardPciTableProtocolGuid); }}) {
    Machine machine(WithoutBusDriver(prepare));
    EXPECT_EQ(machine.ModuleStatus("PciHostBridgeDriver"), EFI_NOT_FOUND) << "no host bridge, or no table";
    EXPECT_FALSE(IsProtocolInstalled(gPciHostBridgeListProtocolGuid));
  }
}

TEST(PciBridges, EveryBootGivesTheBoardsDevicesTheirAddresses) {
  Machine machine;
  ASSERT_EQ(machine.ModuleStatus("PciBus"), EFI_SUCCESS);
  EXPECT_EQ(Host().Phase, EfiPciHostBridgeEndEnumeration);
  const PciFunction& graphics = machine.Board().Get<PciFunction>(kGraphicsCard);
  EXPECT_EQ(graphics.BarAddress(0), 0xDE000000);
  EXPECT_EQ(graphics.BarAddress(1), 0x10000000000);
  EXPECT_EQ(machine.Board().Get<PciFunction>(kNetworkController).BarAddress(0), 0xF7F00000);

  // The value goes in through the card's memory BAR and comes back through its port BAR, which
  // shows that both are decoded and reach the same storage.
  MmioWrite32(graphics.BarAddress(1), 0x600DCA2D);
  EXPECT_EQ(IoRead32(graphics.BarAddress(3)), 0x600DCA2DU);
}

// PCI allows a 32-bit BAR of 2 GB, more than the board's hole can ever become.
TEST(PciBridges, ACardThatNoHoleCanHoldCostsTheOtherRootBridgeNothing) {
  Machine machine({.Prepare = [](Board& board) {
    // A BAR is aligned to its size, so below 4 GB this one could start only at 0 or at 0x80000000,
    // and from there it would fill everything up to 4 GB.
    board.Fit<PciFunction>(PciFunction::Description{
        .Device = 3, .DeviceId = 0xB005, .ClassCode = 0x030000, .Bars = {{PciFunction::BarKind::Memory32, 2 * GiB}}});
  }});
  ASSERT_EQ(machine.ModuleStatus("PciBus"), EFI_SUCCESS);
  EXPECT_EQ(Host().Phase, EfiPciHostBridgeEndEnumeration);
  EXPECT_EQ(machine.BootCount(), 1) << "no reset for a hole that cannot grow";

  // The network controller sits below the other root bridge, so its memory must be placed and
  // enabled despite the failure next door.
  const PciFunction& network = machine.Board().Get<PciFunction>(kNetworkController);
  EXPECT_EQ(network.BarAddress(0), 0xF7F00000);
  MmioWrite32(network.BarAddress(0), 0x600DCA2D);
  EXPECT_EQ(MmioRead32(network.BarAddress(0)), 0x600DCA2DU) << "its memory is decoded";
  EXPECT_EQ(machine.Board().Get<PciFunction>(kGraphicsCard).BarAddress(1), 0x10000000000) << "64-bit space is placed";
}

}  // namespace
