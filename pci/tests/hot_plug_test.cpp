// The policy variables, and the padding that comes of them.
#include "lib/device_path.h"
#include "lib/variables.h"
#include "pci/tests/pci_machine.h"
#include "platform/board/pci_header.h"
#include "record/pci_variables.h"

namespace {

template <typename Record>
void Store(const char16_t* name, const Record& record) {
  // ASSERT_EQ leaves only this function, which has to return void for it. The calling test goes on
  // after a failed write.
  ASSERT_EQ(WriteVariable(name, gPciDeviceSetupGuid, VARIABLE_NV_BS, BytesOf(record)), EFI_SUCCESS);
}

// The 32-bit memory window that the bus driver opened in the board's hot-plug port.
uint64_t SlotWindowSize() {
  const uint32_t window = PciRead32(PciAddress(0, 2, 0, PCI_MEMORY_WINDOW));
  // The low half of the register holds the base and the high half the limit, each with address
  // bits 31 to 20 in its upper twelve bits. For 0xDFF0DFE0 the base is 0xDFE00000 and the limit,
  // with its low 20 bits filled, 0xDFFFFFFF, which makes 2 MiB. A closed window has its limit
  // below its base and counts as 0.
  const uint64_t base = uint64_t{window & 0xFFF0} << 16;
  const uint64_t limit = window | 0xFFFFF;
  return limit > base ? limit - base + 1 : 0;
}

TEST(PciHotPlug, TheSlotsPaddingFollowsItsVariables) {
  Machine machine;
  // The test has stored nothing so far, so the variable must be there after the first boot.
  EXPECT_THAT(*ReadVariableBytes(kPciCommonVariableName, gPciDeviceSetupGuid),
              testing::Truly([](const PoolBytes& stored) {
                return std::vector(stored.begin(), stored.end()) == std::vector<uint8_t>{1, 1, 1, 0, 0, 0};
              }));
  EXPECT_EQ(SlotWindowSize(), 2 * MiB);

  // The stored record is read, changed in one field and written back, so the other amounts stay as
  // they were.
  PCI_HOT_PLUG_PADDING padding = *ReadVariable<PCI_HOT_PLUG_PADDING>(u"PCI_DEV_4_HTP", gPciDeviceSetupGuid);
  padding.Memory32 = 8 * MiB;
  Store(u"PCI_DEV_4_HTP", padding);
  // The padding is worked out while the machine starts, so a changed variable shows after the next
  // power cycle.
  machine.PowerCycle();
  EXPECT_EQ(SlotWindowSize(), 8 * MiB);

  // The 8 MiB are still stored, but this flag outranks them and leaves the window closed.
  Store(u"PCI_DEV_4_PCI", PCI_DEVICE_SETUP{.NoHotPlugPadding = 1});
  machine.PowerCycle();
  EXPECT_EQ(SlotWindowSize(), 0U);

  // The port's own flag is cleared again, so that the missing protocol can be put down to the
  // common setting alone.
  Store(u"PCI_DEV_4_PCI", PCI_DEVICE_SETUP{});
  Store(kPciCommonVariableName, PCI_COMMON{.HotPlugPadding = 0});
  machine.PowerCycle();
  EXPECT_FALSE(IsProtocolInstalled(gEfiPciHotPlugInitProtocolGuid));
}

TEST(PciHotPlug, ABridgeWithoutVariablesSumsItsChildren) {
  Machine machine(WithoutBusDriver([] {
    const auto bridge = [](uint32_t parent, uint8_t device) {
      return BOARD_PCI_RECORD{.Parent = parent,
                              .Device = device,
                              .Role = BOARD_PCI_HOT_PLUG_CAPABLE,
                              .HotPlug = BOARD_PCI_HOT_PLUG_BRIDGE,
                              .DefaultPadding = {.Io = 0x800, .Memory32 = 1 * MiB}};
    };
    // Parents are table indices: record 3 is the bridge under test, below the bridge in record 2,
    // and records 4 and 5 are its children. Record 8 names itself as its parent, so a walk upwards
    // from it never reaches a root bridge and has to be given up.
    UseTable({kHostRecord,
              RootRecord(0),
              {.Parent = 1, .Device = 3, .Function = 1},
              bridge(2, 4),
              {.Parent = 3, .Settings = BOARD_PCI_OWN_VARIABLES},
              {.Parent = 3, .Settings = BOARD_PCI_OWN_VARIABLES},
              bridge(1, 5),  // none of its children counts
              {.Parent = 6, .HotPlug = BOARD_PCI_NO_PADDING},
              bridge(8, 6)});  // its own parent
    // One child has stored amounts, and the other falls back to the bridge's DefaultPadding. The
    // sums are 0x800 + 0x800 = 0x1000 ports and 2 + 1 = 3 MiB of memory.
    Store(u"PCI_DEV_4_HTP", PCI_HOT_PLUG_PADDING{.Io = 0x800, .Memory32 = 2 * MiB});
  }));
  auto* hotPlug = FindProtocol<EFI_PCI_HOT_PLUG_INIT_PROTOCOL>(gEfiPciHotPlugInitProtocolGuid);
  size_t count = 0;
  EFI_HPC_LOCATION* slots = nullptr;
  ASSERT_EQ(hotPlug->GetRootHpcList(hotPlug, &count, &slots), EFI_SUCCESS);
  ASSERT_EQ(count, 1U);
  // The slot's path has to name the bridge in between, device 3 function 1, before the port at
  // device 4.
  const PCI_DEVICE_PATH nodes[] = {{.Function = 1, .Device = 3}, {.Device = 4}};
  const PoolPtr path = *AppendDevicePathNodes(DevicePathOf(Root().Handle), BytesOf(nodes));
  EXPECT_TRUE(SameBytes(DevicePathNodes(slots[0].HpbDevicePath), DevicePathNodes(path.Get())));

  EFI_HPC_STATE state = 0;
  void* list = nullptr;
  EFI_HPC_PADDING_ATTRIBUTES attributes{};
  ASSERT_EQ(hotPlug->GetResourcePadding(hotPlug, path.Get(), 0, &state, &list, &attributes), EFI_SUCCESS);
  std::vector<std::array<uint64_t, 3>> padding;
  for (const ACPI_QWORD_DESCRIPTOR& amount : Take(list))
    padding.push_back({amount.ResType, amount.AddrLen, amount.AddrRangeMax});
  // The port amount carries its length less one as the maximum, 0xFFF. The 3 MiB are no power of
  // two, and 1 is expected there.
  EXPECT_THAT(padding,
              ElementsAre(ElementsAre(ACPI_RESOURCE_IO, 0x1000, 0xFFF), ElementsAre(ACPI_RESOURCE_MEMORY, 3 * MiB, 1)));
  // The path of a root bridge names no slot.
  EXPECT_EQ(hotPlug->InitializeRootHpc(hotPlug, DevicePathOf(Root().Handle), 0, nullptr, &state), EFI_NOT_FOUND);
}

// A store that cannot read the port's own variables, as a damaged one might.
EFI_GET_VARIABLE gStoreGetVariable;
EFI_STATUS FailingPortReads(const char16_t* name, const EFI_GUID* vendor, uint32_t* attributes, size_t* size,
                            void* data) {
  // The prefix catches both the _HTP and the _PCI variable of the port. Other names go to the
  // saved function, which must therefore be set before this one is put in place.
  if (std::u16string_view(name).starts_with(u"PCI_DEV_4_")) return EFI_DEVICE_ERROR;
  return gStoreGetVariable(name, vendor, attributes, size, data);
}

TEST(PciHotPlug, AnUnreadableVariableCountsAsTheDefaults) {
  // The callback runs at every start. While the flag is false the first boot goes through normally
  // and leaves variables for the test to change.
  static bool unreadable = false;
  Machine machine({.Before = {{"PciHostBridgeDriver", [] {
                                 if (unreadable) gStoreGetVariable = std::exchange(gRT->GetVariable, FailingPortReads);
                               }}}});
  PCI_HOT_PLUG_PADDING padding = *ReadVariable<PCI_HOT_PLUG_PADDING>(u"PCI_DEV_4_HTP", gPciDeviceSetupGuid);
  padding.Memory32 = 8 * MiB;
  Store(u"PCI_DEV_4_HTP", padding);

  unreadable = true;
  machine.PowerCycle();
  EXPECT_EQ(SlotWindowSize(), 2 * MiB) << "the board's defaults, and the walk goes on";
  // The real function has to be back before the next read, which would otherwise fail as well and
  // leave nothing to dereference.
  gRT->GetVariable = gStoreGetVariable;
  unreadable = false;
  // Falling back to the defaults must not write them over a variable that merely could not be
  // read.
  EXPECT_EQ(ReadVariable<PCI_HOT_PLUG_PADDING>(u"PCI_DEV_4_HTP", gPciDeviceSetupGuid)->Memory32, 8 * MiB)
      << "what the owner stored is kept";
}

}  // namespace
