// The allocation protocol, the two allocators, and the recovery from a hole that is too small.
#include <random>

#include "lib/hob.h"
#include "lib/variables.h"
#include "pci/tests/pci_machine.h"
#include "platform/board/post_display.h"
#include "platform/board/processor.h"
#include "platform/core/base/memory_hole.h"
#include "record/pcd_tokens.h"
#include "record/pci_variables.h"

namespace {

using testing::Pair;

EFI_STATUS Phase(EFI_PCI_ALLOCATION_PHASE phase) { return Host().Allocation.NotifyPhase(&Host().Allocation, phase); }
EFI_STATUS SetBuses(uint64_t first, uint64_t last, uint64_t count) {
  const PoolPtr list =
      ListOf({{.ResType = ACPI_RESOURCE_BUS, .AddrRangeMin = first, .AddrRangeMax = last, .AddrLen = count}});
  return Host().Allocation.SetBusNumbers(&Host().Allocation, Root().Handle, list.Get());
}
Result<PCI_OUT_OF_RES_RECORD> Shortage() {
  return ReadVariable<PCI_OUT_OF_RES_RECORD>(kPciOutOfResVariableName, gPciOutOfResVariableGuid);
}
PCI_OUT_OF_RESOURCES_HANDLER_PROTOCOL& Handler() {
  return *FindProtocol<PCI_OUT_OF_RESOURCES_HANDLER_PROTOCOL>(gPciOutOfResourcesHandlerProtocolGuid);
}
AMD_MMIO_HOLE_CONFIG_PROTOCOL& HoleConfig() {
  return *FindProtocol<AMD_MMIO_HOLE_CONFIG_PROTOCOL>(gAmdMmioHoleConfigProtocolGuid);
}

const Descriptors kTooMuch = {Memory(32, 512 * MiB), Memory(32, 256 * MiB)};

// Ends a machine that would otherwise wait for ever.
void PressPowerButtonAfter(uint64_t milliseconds) {
  EFI_EVENT powerButton = nullptr;
  const auto switchOff = [](EFI_EVENT, void*) { gRT->ResetSystem(EfiResetShutdown, EFI_SUCCESS, 0, nullptr); };
  gBS->CreateEvent(EVT_TIMER | EVT_NOTIFY_SIGNAL, TPL_CALLBACK, switchOff, nullptr, &powerButton);
  gBS->SetTimer(powerButton, TimerRelative, milliseconds * EFI_TIMER_TICKS_PER_MILLISECOND);
}

TEST(PciAllocation, AFullRunOfPhasesPlacesRequestsAtTheTopOfTheirWindows) {
  Machine machine(WithoutBusDriver());
  EXPECT_EQ(Phase(EfiPciHostBridgeEndBusAllocation), EFI_SUCCESS);
  EXPECT_EQ(Phase(EfiPciHostBridgeAllocateResources), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Phase(EfiPciHostBridgeBeginResourceAllocation), EFI_SUCCESS);
  EXPECT_EQ(Submit({Memory(32, 256 * MiB), Ports(4 * KiB), Memory(64, 1 * GiB)}), EFI_SUCCESS);
  EXPECT_EQ(Phase(EfiPciHostBridgeAllocateResources), EFI_NOT_READY);
  EXPECT_EQ(Submit({}, Root(1)), EFI_SUCCESS);
  EXPECT_EQ(Phase(EfiPciHostBridgeAllocateResources), EFI_SUCCESS) << "the hidden root bridge never submits";
  EXPECT_EQ(Phase(EfiPciHostBridgeEndResourceAllocation), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Phase(EfiPciHostBridgeSetResources), EFI_SUCCESS);
  EXPECT_EQ(Phase(EfiPciHostBridgeFreeResources), EFI_UNSUPPORTED);
  EXPECT_EQ(Phase(EfiPciHostBridgeEndResourceAllocation), EFI_SUCCESS);
  EXPECT_EQ(Phase(EfiPciHostBridgeEndEnumeration), EFI_SUCCESS);

  EXPECT_THAT(Bases(), ElementsAre(0xD0000000, 0xF000, 0x100C0000000));
  EXPECT_EQ(uint64_t{Proposal()[1].AddrRangeMax}, 0xDFFFFFFF);
  EXPECT_EQ(SpaceAt(0xD0000000).Attributes, EFI_MEMORY_UC);
  EXPECT_EQ(SpaceAt(0xD0000000).DeviceHandle, Root().Handle);

  EXPECT_EQ(Submit({Ports(16), {.ResType = ACPI_RESOURCE_BUS, .AddrLen = 1}}), EFI_INVALID_PARAMETER);
  EXPECT_THAT(Bases(), ElementsAre(0xD0000000, 0xF000, 0x100C0000000));
}

TEST(PciAllocation, OnlyAValidBusRangeIsTakenUnlessThePlatformAsksForARetry) {
  Machine machine(WithoutBusDriver());
  EXPECT_EQ(SetBuses(0xF0, 0, 0x20), EFI_SUCCESS);
  EXPECT_EQ(SetBuses(1, 0, UINT64_MAX), EFI_SUCCESS);
  EXPECT_THAT(Buses(Root()), Pair(0, 0x7F));
  EXPECT_EQ(SetBuses(0, 3, 4), EFI_SUCCESS);
  EXPECT_THAT(Buses(Root()), Pair(0, 3));

  PcdSet(PCD_PCI_RETRY_BUS_ALLOCATION, true);
  EXPECT_EQ(SetBuses(0, 0x7F, 9), EFI_OUT_OF_RESOURCES);
  EXPECT_THAT(Buses(Root()), Pair(0, 0x7F));
}

TEST(PciAllocation, AHostThatCombinesMemoryRefusesAPrefetchableFirstRequest) {
  Machine machine(WithoutBusDriver());
  Host().Attributes = EFI_PCI_HOST_BRIDGE_COMBINE_MEM_PMEM;
  EXPECT_EQ(Submit({Memory(32, MiB, ACPI_MEMORY_PREFETCHABLE)}), EFI_INVALID_PARAMETER);
  EXPECT_FALSE(Root().Submitted);
  EXPECT_EQ(Submit({}), EFI_SUCCESS);
}

TEST(PciAllocation, TheQuestionsAnswerOnlyForTheHostsOwnRootBridges) {
  Machine machine(WithoutBusDriver([] {
    BOARD_PCI_RECORD secondHostsRoot = RootRecord(0x80);
    secondHostsRoot.Parent = 2;
    UseTable({kHostRecord, RootRecord(0), kHostRecord, secondHostsRoot});
  }));
  auto& host = Host().Allocation;
  const EFI_HANDLE own = Root().Handle;
  const EFI_HANDLE foreign = Host(1).RootBridges.Items[0]->Handle;

  uint64_t attributes = 0;
  EXPECT_EQ(host.GetAllocAttributes(&host, own, &attributes), EFI_SUCCESS);
  EXPECT_EQ(attributes, EFI_PCI_HOST_BRIDGE_MEM64_DECODE);
  void* buses = nullptr;
  ASSERT_EQ(host.StartBusEnumeration(&host, own, &buses), EFI_SUCCESS);
  const Descriptors ranges = Take(buses);
  ASSERT_EQ(ranges.size(), 1U);
  EXPECT_EQ(uint64_t{ranges[0].AddrLen}, 0x100U) << "the other host bridge's root bridge ends no range";
  EXPECT_TRUE(Host().BusEnumerationStarted);
  EXPECT_EQ(host.PreprocessController(&host, own, {}, 0), EFI_SUCCESS);

  EFI_HANDLE next = foreign;
  const std::pair<const char*, EFI_STATUS> refusals[] = {
      {"attributes of another host's", host.GetAllocAttributes(&host, foreign, &attributes)},
      {"attributes to nowhere", host.GetAllocAttributes(&host, own, nullptr)},
      {"attributes without a host", host.GetAllocAttributes(nullptr, own, &attributes)},
      {"buses of another host's", host.StartBusEnumeration(&host, foreign, &buses)},
      {"buses to nowhere", host.StartBusEnumeration(&host, own, nullptr)},
      {"preprocessing another host's", host.PreprocessController(&host, foreign, {}, 0)},
      {"the successor of another host's", host.GetNextRootBridge(&host, &next)},
      {"a root bridge without a host", host.GetNextRootBridge(nullptr, &next)},
      {"submitting for another host's", host.SubmitResources(&host, foreign, ListOf({}).Get())},
      {"a proposal to nowhere", host.GetProposedResources(&host, own, nullptr)},
      {"an unknown phase", host.NotifyPhase(&host, EFI_PCI_ALLOCATION_PHASE{9})},
  };
  for (const auto& [what, status] : refusals) EXPECT_EQ(status, EFI_INVALID_PARAMETER) << what;
  EXPECT_EQ(next, foreign);
}

TEST(PciAllocation, NeighbouringFabricRangesFormOneWindow) {
  Machine machine(WithoutBusDriver());
  AMD_FABRIC_RESOURCE_TABLE& windows = UseOwnWindows();
  windows.Memory32[0][1] = {0xC0000000, 0x08000000};
  windows.Memory32[1][1] = {0xD0000000, 0x08000000};
  windows.SharedMemory32[0] = {0xF0000000, 0x08000000};
  windows.SharedMemory32[1] = {0xC8000000, 0x08000000};
  windows.Memory64[0][1] = {0x10000000000, 4 * GiB};
  windows.Memory64[1][1] = {0x0FF00000000, 4 * GiB};
  windows.Io[1] = {0x2000, 0x2000};

  ASSERT_EQ(Submit({Memory(32, 16 * MiB), Memory(32, MiB), Memory(64, GiB), Ports(0x100)}, Root(1)), EFI_SUCCESS);
  EXPECT_THAT(Bases(Root(1)), ElementsAre(0xD7000000, 0xD6F00000, 0x100C0000000, 0x3F00));
  EXPECT_EQ(Root(1).Memory32Window.Base, 0xC0000000);
  EXPECT_EQ(Root(1).Memory32Window.AlignmentMask, 16 * MiB - 1);
  EXPECT_EQ(Root(1).Memory64Window.Length, 8 * GiB);
}

TEST(PciAllocation, WithoutA32BitWindowTheRequestIsRecordedAndNotPlacedHigh) {
  Machine machine(WithoutBusDriver());
  UseOwnWindows();
  for (uint64_t pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(Submit({Memory(32, MiB)}), EFI_SUCCESS);
    EXPECT_THAT(Bases(), ElementsAre(0));
    EXPECT_EQ(uint64_t{Shortage()->PassCount}, pass);
  }
  EXPECT_EQ(Submit({Memory(64, MiB)}), EFI_SUCCESS);
  EXPECT_THAT(Bases(), ElementsAre(0)) << "nor an empty 64-bit window anywhere";
}

TEST(PciAllocation, ARootBridgeThatTheFabricDoesNotKnowGetsNothing) {
  Machine machine(WithoutBusDriver([] {
    UseTable({kHostRecord, RootRecord(0x40)});
    Uninstall(gBoardPciInitHookProtocolGuid);  // which would hide it
    HandoffHob()->BootMode = BOOT_IN_RECOVERY_MODE;
  }));
  EXPECT_EQ(Submit({Memory(32, MiB), Ports(16)}), EFI_SUCCESS);
  EXPECT_THAT(Bases(), ElementsAre(0, 0));
  EXPECT_FALSE(Shortage()) << "no window was short of room";
}

TEST(PciAllocation, TheGenericAllocatorTakesUpWhereTheFabricStopped) {
  Machine machine(WithoutBusDriver());
  UseOwnWindows().Memory64[0][0] = {0x10000000000, 4 * GiB};
  gRT->GetVariable = [](auto*, auto*, auto*, auto*, auto*) { return EFI_UNSUPPORTED; };

  ASSERT_EQ(Submit({Memory(64, GiB), Memory(32, 16 * MiB, ACPI_MEMORY_PREFETCHABLE), Memory(32, MiB)}), EFI_SUCCESS);
  EXPECT_THAT(Bases(), ElementsAre(0x100C0000000, 0xFD000000, 0xFCF00000));
  EXPECT_EQ(SpaceAt(0xFD000000).Attributes, EFI_MEMORY_WT);
  EXPECT_EQ(Root().Memory32Window.Base, 0xFCF00000);
  EXPECT_EQ(Root().Memory32Window.Length, 32 * MiB);

  ACPI_QWORD_DESCRIPTOR misaligned = Memory(32, 0x3000);
  EXPECT_EQ(Submit({misaligned}), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Submit({Memory(48, MiB)}), EFI_INVALID_PARAMETER);
}

// A mask that is no power of two minus one is the bus driver's mistake, which no growth of the hole mends.
TEST(PciAllocation, AMalformedRequestFailsTheSubmissionAndSizesNoHole) {
  static constexpr ACPI_QWORD_DESCRIPTOR kMisaligned = [] {
    ACPI_QWORD_DESCRIPTOR request = Memory(32, GiB);
    request.AddrRangeMax = 0x2FFF;
    return request;
  }();
  Machine machine(WithoutBusDriver());
  EXPECT_EQ(machine.Call([] { return Submit({Memory(32, 16 * MiB), kMisaligned, Ports(4 * KiB)}); }),
            EFI_INVALID_PARAMETER);
  EXPECT_FALSE(Root().Allocated);
  EXPECT_EQ(ConfiguredHoleBase(), kDefaultHoleBase);
  EXPECT_EQ(machine.BootCount(), 1);
}

// A bus driver that sorts by size hands the largest request in first.
TEST(PciAllocation, ARequestWithoutRoomCostsTheRequestsAfterItNothing) {
  constexpr uint64_t kHalfOfEverything = uint64_t{1} << 63;
  const struct {
    const char* Allocator;
    bool Generic;
    std::vector<uint64_t> Bases;
  } cases[] = {
      {"the fabric's", false, {0, 0xDF000000, 0, 0xF000}},
      {"the generic", true, {0, 0xFD000000, 0, 0xF000}},
  };
  for (const auto& c : cases) {
    Machine machine(WithoutBusDriver());
    const auto getVariable = gRT->GetVariable;
    if (c.Generic) {
      UseOwnWindows();  // the fabric places nothing but ports
      gRT->GetVariable = [](auto*, auto*, auto*, auto*, auto*) { return EFI_UNSUPPORTED; };
    }
    EXPECT_EQ(Submit({Memory(64, kHalfOfEverything), Memory(32, 16 * MiB), Memory(64, kHalfOfEverything / 2),
                      Ports(4 * KiB)}),
              EFI_SUCCESS)
        << c.Allocator;
    gRT->GetVariable = getVariable;
    EXPECT_EQ(Bases(), c.Bases) << c.Allocator;
    EXPECT_EQ(uint64_t{Shortage()->Request.AddrLen}, kHalfOfEverything) << "the first that found no room";
    EXPECT_EQ(uint64_t{Shortage()->PassCount}, 0U);
  }
}

// Random windows, some of them empty and some made of two ranges that touch, with random requests.
TEST(PciAllocation, RandomRequestsAreAlignedApartAndBelowTheirWindowsTop) {
  Machine machine(WithoutBusDriver([] { HandoffHob()->BootMode = BOOT_IN_RECOVERY_MODE; }));
  std::mt19937_64 random(1);
  // Answers the top of the window that the pair makes: one range, the two joined, or nothing at all.
  const auto pair = [&](AMD_FABRIC_RANGE& first, AMD_FABRIC_RANGE& second, AMD_FABRIC_RANGE range) -> uint64_t {
    first = range;
    switch (random() % 4) {
      case 0: first = {}; return 0;
      case 1: second = {range.Base + range.Size, range.Size / 2}; return second.Base + second.Size;
      default: return range.Base + range.Size;
    }
  };
  size_t placed = 0;
  size_t refused = 0;
  for (int round = 0; round < 60; ++round, machine.PowerCycle()) {
    AMD_FABRIC_RESOURCE_TABLE& windows = UseOwnWindows();
    const uint64_t ports = 0x1000 * (1 + random() % 8);
    windows.Io[0] = random() % 4 != 0 ? AMD_FABRIC_RANGE{ports, 0x1000 * (1 + random() % 7)} : AMD_FABRIC_RANGE{};
    const uint64_t tops[] = {
        windows.Io[0].Size != 0 ? windows.Io[0].Base + windows.Io[0].Size : 0x10000,
        pair(windows.Memory32[0][0], windows.Memory32[1][0],
             {0xC0000000 + random() % 128 * MiB, (1 + random() % 128) * MiB}),
        pair(windows.Memory64[1][0], windows.Memory64[0][0], {(64 + random() % 1024) * GiB, (1 + random() % 64) * GiB}),
    };

    Descriptors requests;
    std::vector<size_t> kinds;
    while (requests.size() < 12) {
      const size_t kind = kinds.emplace_back(random() % 3);
      const uint64_t alignment = uint64_t{1} << (kind == 0 ? random() % 12 : 12 + random() % (kind == 1 ? 14 : 22));
      requests.push_back(kind == 0 ? Ports(alignment) : Memory(32 * kind, alignment));
      requests.back().AddrLen *= 1 + random() % 3;
    }
    ASSERT_EQ(Submit(requests), EFI_SUCCESS);

    const std::vector<uint64_t> bases = Bases();
    for (size_t i = 0; i < bases.size(); ++i) {
      if (bases[i] == 0) continue;
      ++placed;
      EXPECT_EQ(bases[i] & requests[i].AddrRangeMax, 0U);
      EXPECT_LE(bases[i] + requests[i].AddrLen, tops[kinds[i]]) << "kind " << kinds[i];
      for (size_t j = 0; j < i; ++j) {
        EXPECT_TRUE(bases[j] == 0 || bases[i] + requests[i].AddrLen <= bases[j] ||
                    bases[j] + requests[j].AddrLen <= bases[i]);
      }
    }
    for (size_t i = 0; i < bases.size(); ++i) refused += bases[i] == 0 && kinds[i] == 1 && tops[1] == 0;
  }
  EXPECT_GT(placed, 300U);
  EXPECT_GT(refused, 5U) << "requests met empty 32-bit windows";
}

TEST(PciMmioHole, GrowsThroughAResetUntilTheRequestsFit) {
  static uint64_t recordedLength;
  Machine machine(WithoutBusDriver());
  Handler().OnOutOfResources = [](uint8_t*) { recordedLength = Shortage()->Request.AddrLen; };

  EXPECT_EQ(machine.Call([] { Submit(kTooMuch); }), Outcome::ColdReset);
  EXPECT_EQ(recordedLength, 256 * MiB);
  EXPECT_EQ(CmosRead(CmosPorts::Extended, kHoleBaseCmosIndex), 0xB0);

  EXPECT_EQ(machine.Call([] { return Submit(kTooMuch); }), EFI_SUCCESS);
  EXPECT_THAT(Bases(), ElementsAre(0xC0000000, 0xB0000000));
  EXPECT_FALSE(Shortage());
}

TEST(PciMmioHole, StaysWhenItMayNotOrCannotGrow) {
  const std::pair<void (*)(), EFI_STATUS> cases[] = {
      {[] { HandoffHob()->BootMode = BOOT_IN_RECOVERY_MODE; }, EFI_SUCCESS},
      {[] { Uninstall(gAmdMmioHoleConfigProtocolGuid); }, EFI_SUCCESS},
      {[] { WriteMsr(MSR_TOP_MEM, 0xB0000000); }, EFI_SUCCESS},
      {[] { HoleConfig().SetValues = [](auto*, auto, auto*, auto*) { return EFI_OUT_OF_RESOURCES; }; }, EFI_SUCCESS},
      {[] { HoleConfig().Flush = [](auto*) { return EFI_DEVICE_ERROR; }; }, EFI_SUCCESS},
      {[] { Handler().OnOutOfResources = [](uint8_t* decline) { *decline = 1; }; }, EFI_INVALID_PARAMETER},
  };
  for (const auto& [prepare, expected] : cases) {
    Machine machine(WithoutBusDriver(prepare));
    EXPECT_EQ(machine.Call([] { return Submit(kTooMuch); }), expected);
    EXPECT_THAT(Bases(), ElementsAre(0xC0000000, 0));
    EXPECT_EQ(ConfiguredHoleBase(), kDefaultHoleBase);
  }
}

TEST(PciMmioHole, ItsBaseIsRoundedTo256MbUnlessTheProcessorAllowsAFinerOneAndItIsAskedFor) {
  const struct {
    uint32_t Signature;
    uint8_t Round;
    uint8_t Stored;
  } cases[] = {
      {0x00660F01, 0, 0xBF},  // family 15h, models 60h to 6Fh
      {0x00660F01, 1, 0xB0},
      {0x00A20F12, 0, 0xB0},
  };
  for (const auto& c : cases) {
    Machine machine(WithoutBusDriver());
    machine.Board().Get<Processor>().Signature = c.Signature;
    const PCI_COMMON common{.RoundHoleTo256Mb = c.Round};
    WriteVariable(kPciCommonVariableName, gPciDeviceSetupGuid, VARIABLE_NV_BS, BytesOf(common));
    EXPECT_EQ(machine.Call([] { Submit({Memory(32, 512 * MiB), Memory(32, 16 * MiB)}); }), Outcome::ColdReset);
    EXPECT_EQ(CmosRead(CmosPorts::Extended, kHoleBaseCmosIndex), c.Stored) << std::hex << c.Signature;
  }
}

TEST(PciMmioHole, WithoutTheBoardsHandlerOnlyASimulatorOrAPlatformWithoutConfigurationGoesOn) {
  const struct {
    bool Simulated;
    bool HasConfiguration;
    bool ShowsCodes;
  } cases[] = {{true, true, true}, {false, false, false}};
  for (const auto& c : cases) {
    Machine machine(WithoutBusDriver([] { Uninstall(gPciOutOfResourcesHandlerProtocolGuid); }));
    machine.Board().Get<Processor>().Simulated = c.Simulated;
    if (!c.HasConfiguration) Uninstall(gPcdProtocolGuid);
    PressPowerButtonAfter(60'000);
    const size_t earlier = machine.Board().Get<PostDisplay>().Codes().size();
    EXPECT_EQ(machine.Call([] { Submit(kTooMuch); }), Outcome::ColdReset) << "the hole grows as with a handler";

    const std::span codes = machine.Board().Get<PostDisplay>().Codes().subspan(earlier);
    const uint32_t fatal[] = {0x20390052, 0x20390086};
    EXPECT_EQ(!std::ranges::search(codes, fatal).empty(), c.ShowsCodes);
    EXPECT_EQ(std::ranges::count(codes, fatal[0]), c.ShowsCodes ? 1 : 0);
  }
}

TEST(PciMmioHole, WithoutTheBoardsHandlerAFatalCodeScrollsForEver) {
  Machine machine(WithoutBusDriver([] { Uninstall(gPciOutOfResourcesHandlerProtocolGuid); }));
  PressPowerButtonAfter(16'000);
  ASSERT_EQ(machine.Call([] { Submit(kTooMuch); }), Outcome::Shutdown);

  const std::span codes = machine.Board().Get<PostDisplay>().Codes();
  EXPECT_THAT(
      std::vector(std::ranges::find(codes, 0x20390052), codes.end()),
      ElementsAre(0x20390052, 0x520000DE, 0x0000DEAD, 0x00DEAD20, 0xDEAD2039, 0xAD203900, 0x20390052, 0x520000DE));
}

}  // namespace
