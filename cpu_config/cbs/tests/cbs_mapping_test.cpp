// What the board-setup mappers of the CBS/AOD setup drivers make of "Setup" and of the memory that the tuning driver
// reports.
#include "cpu_config/cbs/tests/cbs_machine.h"

#include "platform/board/board_controller.h"
#include "platform/board/super_io_chip.h"
#include "record/board_mailbox.h"

namespace {

// The PMICs take VDD 1450 mV only in their high range, where a value counts half from 800 mV up; when the processor
// rules that range out, the voltages are held at the top of the low one.
TEST(CbsSetup, Family19hProfileVoltagesSwitchThePmicsToTheirHighRange) {
  for (const bool locked : {false, true}) {
    Machine machine(Options({.Kit = MemoryKit{.VddMillivolts = 1450, .VddqMillivolts = 1400, .PmicRangeLocked = locked},
                             .Setup = [](SETUP_DATA& setup) { setup.MemoryProfile = 1; }}));
    EXPECT_EQ(At<uint16_t>(Variable(kCbsVariableRpl, gCbsVariableGuid), kRplMemoryTargetSpeed), 6000);
    AOD_OPTION_RECORD aod{};
    std::memcpy(&aod, Recording().Aod + AOD_SMM_LENGTH_EXTRA, sizeof aod);
    EXPECT_EQ(+aod.DramVdd, locked ? 1430 : 1125);
    EXPECT_EQ(+aod.DramVddq, locked ? 1400 : 1100);
    EXPECT_EQ(+AodRecord().DramVdd, 1450) << "the record keeps what was asked for";
    EXPECT_EQ(+aod.MemoryIoVoltage, 1250);
    EXPECT_EQ(+aod.SocVoltage, 1250U);

    BOARD_MAILBOX& mailbox = machine.Board().Get<BoardController>().Mailbox();
    for (const OCOV_RECORD& record : std::span(mailbox.Records, 4)) {
      EXPECT_EQ(record.Value, locked ? 0 : 0x72);
      EXPECT_EQ(record.ValueCopies[0], locked ? 0 : 0x72);
    }
    EXPECT_EQ(Variable(u"AodSetupRplLast", gAodVariableGuid), Variable(kAodVariableRpl, gAodVariableGuid));
  }
}

uint16_t Timing(const std::vector<uint8_t>& record, size_t ctrl) {
  return record[ctrl] == 1 ? At<uint16_t>(record, ctrl + 1) : 0;
}

TEST(CbsSetup, GraphicsAndSataFollowTheBoardsChoices) {
  const struct {
    uint8_t Igpu, Uma, Sata;
    uint8_t ExpectedIgpu, ExpectedDgpu, ExpectedSata;
  } cases[] = {
      {SETUP_IGPU_DISABLED, 3, SETUP_SATA_RAID_OFF, 0, 0, 0},
      {SETUP_IGPU_AUTO, 3, SETUP_SATA_RAID_ON, 15, 15, 1},
      {SETUP_IGPU_FORCED, 3, 0xFF, 3, 0, 1},
  };
  for (const auto& c : cases) {
    Machine machine(Options({.Setup = [&c](SETUP_DATA& setup) {
      setup.IntegratedGraphics = static_cast<SETUP_IGPU>(c.Igpu);
      setup.UmaMode = c.Uma;
      setup.SataRaid = static_cast<SETUP_SATA_RAID>(c.Sata);
    }}));
    const std::vector<uint8_t> record = Variable(kCbsVariableRpl, gCbsVariableGuid);
    EXPECT_EQ(record[kRplIgpu], c.ExpectedIgpu) << +c.Igpu;
    EXPECT_EQ(record[kRplDgpuOnly], c.ExpectedDgpu) << +c.Igpu;
    for (const size_t sata : kRplSataModes) EXPECT_EQ(record[sata], c.ExpectedSata) << +c.Sata;
  }
}

// Without a profile or a speed of their own, the modules may run one step above their standard speed.
TEST(CbsSetup, TheSpeedBumpRaisesTheStandardSpeed) {
  Machine machine(Options({.Setup = [](SETUP_DATA& setup) { setup.MemorySpeedBump = SETUP_ON; }}));
  const std::vector<uint8_t> record = Variable(kCbsVariableRpl, gCbsVariableGuid);
  EXPECT_EQ(At<uint16_t>(record, kRplMemoryTargetSpeed), 5000);
  EXPECT_EQ(record[kRplActiveMemoryTiming], 1);
}

// The second half of a profile's timings wins where both give one; its refresh interval counts only from 6600 MT/s,
// and its TrrdS never does, while the user's manual one does.
TEST(CbsSetup, AProfilesTimingsAreTakenHalfByHalf) {
  for (const uint32_t speed : {6400U, 6600U}) {
    Machine machine(Options({.Kit = MemoryKit{.ProfileSpeed = speed,
                                              .Timings = {{SETUP_TIMING_TCL, {36, 38}},
                                                          {SETUP_TIMING_TRCD, {40, 0}},
                                                          {SETUP_TIMING_TREF, {9000, 0}, 65535},
                                                          {SETUP_TIMING_TRRD_S, {9, 9}}}},
                             .Setup = [](SETUP_DATA& setup) { setup.MemoryProfile = 1; }}));
    const std::vector<uint8_t> record = Variable(kCbsVariableRpl, gCbsVariableGuid);
    EXPECT_EQ(Timing(record, kRplTcl), 38);
    EXPECT_EQ(Timing(record, kRplTcl + 3), 40) << "Trcd";
    EXPECT_EQ(Timing(record, kRplTref), speed >= 6600 ? 9000 : 0);
    EXPECT_EQ(Timing(record, kRplTrrdS), 0);
  }
  Machine machine(Options({.Setup = [](SETUP_DATA& setup) {
    setup.MemoryTimingMode = SETUP_TIMING_SHARED;
    setup.MemoryTimings[0][SETUP_TIMING_TRRD_S] = 7;
  }}));
  EXPECT_EQ(Timing(Variable(kCbsVariableRpl, gCbsVariableGuid), kRplTrrdS), 7);
}

// Boost level 2 runs the profile at 6800 MT/s with its first timings scaled by 68/64, as far as each may go.
TEST(CbsSetup, TheBoostLevelScalesTheProfile) {
  Machine machine(Options({.Model = ProcessorModel::Family1Ah,
                           .Kit = MemoryKit{.ProfileSpeed = 6000,
                                            .BoostLevel = 2,
                                            .Timings = {{SETUP_TIMING_TCL, {32, 0}}, {SETUP_TIMING_TRCD, {40, 0}, 42}}},
                           .Setup = [](SETUP_DATA& setup) {
                             setup.MemoryProfile = 1;
                             setup.MemoryBoost = SETUP_ON;
                           }}));
  const std::vector<uint8_t> record = Variable(kCbsVariableRpl, gCbsVariableGuid);
  EXPECT_EQ(At<uint16_t>(record, kRplMemoryTargetSpeed), 6800);
  EXPECT_EQ(Timing(record, kRplTcl), 34);
  EXPECT_EQ(Timing(record, kRplTcl + 3), 42) << "Trcd would be 43";
}

// A profile of these ICs at 6000 MT/s brings its own termination, except where the user chose one.
TEST(CbsSetup, TheUsersTerminationSurvivesTheRules) {
  Machine machine(Options({.Kit = MemoryKit{.IcCode = 0x29000000}, .Setup = [](SETUP_DATA& setup) {
                             setup.MemoryProfile = 1;
                             setup.RttWr = 3;
                           }}));
  const AOD_OPTION_RECORD aod = AodRecord();
  EXPECT_EQ(+aod.RttWr, 3);
  EXPECT_EQ(+aod.RttNomWr, 7);
  EXPECT_EQ(+aod.RttPark, 6);
  EXPECT_EQ(+aod.MemoryInterfaceVoltage, 960);
  EXPECT_EQ(+aod.TerminationA, 146);
}

TEST(CbsSetup, AProfileNumberBeyondTheTablesIsNoProfile) {
  for (const auto& [profile, speed] : {std::pair{1, 6000}, std::pair{6, 4800}, std::pair{200, 4800}}) {
    Machine machine(Options({.Setup = [profile](SETUP_DATA& setup) { setup.MemoryProfile = profile; }}));
    const std::vector<uint8_t> record = Variable(kCbsVariableRpl, gCbsVariableGuid);
    EXPECT_EQ(At<uint16_t>(record, kRplMemoryTargetSpeed), speed) << profile;
    EXPECT_EQ(record[kRplTcl], profile == 1 ? 1 : 0) << profile;
  }
}

// The tuning driver has no value for the "Normal" choice of a memory voltage: it counts as automatic, so the defaults
// hold instead of a DRAM voltage of 0 mV.
TEST(CbsSetup, AVoltageChoiceWithoutAValueLeavesTheDefaults) {
  Machine machine(Options({.Setup = [](SETUP_DATA& setup) { setup.MemoryIoVoltage = SETUP_VOLTAGE_NORMAL; }}));
  const AOD_OPTION_RECORD aod = AodRecord();
  EXPECT_EQ(aod.DramVoltageMode, AOD_DRAM_VOLTAGE_DEFAULT);
  EXPECT_EQ(+aod.MemoryIoVoltage, 1100);
  EXPECT_EQ(+aod.DramVdd, 1100);
}

// A profile voltage without a scale is no voltage at all, and leaves the DRAM voltages where they were.
TEST(CbsSetup, AProfileVoltageWithoutAScaleIsNotGiven) {
  for (const ProcessorModel model : {ProcessorModel::Family19h, ProcessorModel::Family1Ah, ProcessorModel::Phx}) {
    Machine machine(Options({.Model = model,
                             .Kit = MemoryKit{.VddMillivolts = 1450, .VddqMillivolts = 1400, .VoltageScale = 0},
                             .Setup = [](SETUP_DATA& setup) { setup.MemoryProfile = 1; }}));
    const auto expect = [model](const auto& aod) {
      EXPECT_NE(aod.DramVoltageMode, AOD_DRAM_VOLTAGE_EXPLICIT) << static_cast<int>(model);
      EXPECT_NE(+aod.DramVdd, 1450);
      EXPECT_NE(+aod.DramVddq, 1400);
    };
    if (model == ProcessorModel::Phx) {
      expect(AodRecordPhx());
    } else {
      expect(AodRecord());
    }
  }
}

// At 8400 MT/s an adjusted profile's refresh interval doubles, up to the largest that the field holds.
TEST(CbsSetup, ADoubledRefreshIntervalStopsAtTheTop) {
  for (const auto& [tref, expected] : {std::pair{16000U, 32000}, std::pair{32767U, 65534}, std::pair{32768U, 0xFFFF}}) {
    Machine machine(Options({.Model = ProcessorModel::Family1Ah,
                             .Kit = MemoryKit{.ProfileSpeed = 8000, .Tref = tref, .Adjustable = true},
                             .Setup = [](SETUP_DATA& setup) {
                               setup.MemoryProfile = 1;
                               setup.MemoryOption = 8400;
                             }}));
    const std::vector<uint8_t> record = Variable(kCbsVariableRpl, gCbsVariableGuid);
    EXPECT_EQ(At<uint16_t>(record, kRplMemoryTargetSpeed), 8400);
    EXPECT_EQ(record[kRplTref], 1);
    EXPECT_EQ(At<uint16_t>(record, kRplTref + 1), expected) << tref;
  }
}

TEST(CbsSetup, Family1AProfileAt8000TakesThePresetsAndTheExtremeLoadLine) {
  Machine machine(Options({.Model = ProcessorModel::Family1Ah,
                           .Kit = MemoryKit{.Megabytes = 24576, .ProfileSpeed = 8000},
                           .Setup = [](SETUP_DATA& setup) { setup.MemoryProfile = 1; }}));
  const std::vector<uint8_t> record = Variable(kCbsVariableRpl, gCbsVariableGuid);
  EXPECT_EQ(record[kRplOdtPullUp], 28);
  for (const size_t lane : kRplOdtPullUpLanes) EXPECT_EQ(record[lane], 28);
  EXPECT_EQ(record[kRplEcc], 0);
  const AOD_OPTION_RECORD aod = AodRecord();
  EXPECT_EQ(+aod.TerminationA, 136);
  EXPECT_EQ(+aod.TerminationB, 143);
  EXPECT_EQ(+aod.MemoryInterfaceVoltage, 1050);
  EXPECT_EQ(machine.Setup().SocLoadLine, SETUP_LOAD_LINE_EXTREME);
}

constexpr uint8_t kBoardModeRegister = 0x5F;

uint8_t ModeVariable(const char16_t* name) { return ReadVariable<uint8_t>(name, gX3dModeVariableGuid).ValueOr(0xEE); }

TEST(CbsSetup, TheVCacheChoiceKeepsOnlyTheFirstCcdRunning) {
  Machine machine(
      Options({.Model = ProcessorModel::Family1Ah,
               .Threads = 32,
               .Setup =
                   [](SETUP_DATA& setup) {
                     setup.CoreMode = SETUP_CORE_MODE_V_CACHE;
                     setup.ClockGenOption = SETUP_CLOCK_GEN_FIXED;
                   },
               .BeforeDrivers = [] { Store(kX3dModeChoiceVariable, gX3dModeVariableGuid, uint8_t{0}); },
               .Prepare = [](Board& board) { board.Get<SecondarySuperIo>().Shared[kBoardModeRegister] = 1; }}));
  EXPECT_EQ(ModeVariable(kX3dModeChoiceVariable), X3D_CHOICE_V_CACHE);
  EXPECT_EQ(ModeVariable(kX3dSwitchControlVariable), X3D_SWITCH_CONTROL_ALL);
  EXPECT_EQ(machine.Board().Get<SecondarySuperIo>().Shared[kBoardModeRegister], 0);
  const AOD_OPTION_RECORD aod = AodRecord();
  EXPECT_EQ(+aod.CoreMode, 1);
  EXPECT_EQ(+aod.CoreMasks[0], 0);
  EXPECT_EQ(+aod.CoreMasks[1], 0xFF);
  EXPECT_EQ(+aod.CoresDisabled, 1);
}

// Manual tuning rules the mode out: a pending switch is noted, and the cores run again at once.
TEST(CbsSetup, ManualTuningSwitchesTheVCacheModeOff) {
  Machine machine(Options({.Model = ProcessorModel::Family1Ah,
                           .Threads = 32,
                           .Setup = [](SETUP_DATA& setup) { setup.BaseClock = 1; },
                           .BeforeDrivers =
                               [] {
                                 Store(kX3dModeChoiceVariable, gX3dModeVariableGuid, X3D_CHOICE_V_CACHE);
                                 EditAodRecord([](AOD_OPTION_RECORD& record) { record.CoreMasks[1] = 0xFF; });
                               }}));
  EXPECT_EQ(ModeVariable(kX3dModeChoiceVariable), 0);
  const AOD_OPTION_RECORD aod = AodRecord();
  EXPECT_EQ(+aod.CoreMode, 0);
  EXPECT_EQ(+aod.CoreMasks[1], 0);
  EXPECT_EQ(+aod.CoresDisabled, 0);
}

// With the mode off, only a pending switch away from it is taken up; the bits 6-4 do not count in the test.
TEST(CbsSetup, ThePendingSwitchAwayFromTheModeIsTakenUp) {
  for (const auto& [stored, expected] :
       {std::pair<uint8_t, uint8_t>{0x92, 0x12}, {0x81, 0x01}, {0x93, 0x93}, {0x02, 0x02}}) {
    Machine machine(Options({.Threads = 32, .BeforeDrivers = [stored] {
                               Store(kX3dModeChoiceVariable, gX3dModeVariableGuid, stored);
                               EditAodRecord([](AOD_OPTION_RECORD& record) { record.CoreMasks[1] = 0xAA; });
                             }}));
    EXPECT_EQ(ModeVariable(kX3dModeChoiceVariable), expected) << +stored;
    EXPECT_EQ(+AodRecord().CoreMasks[1], stored == expected ? 0xAA : 0) << +stored;
  }
}

// Seven masks fit before the mode switch, and a mask has a bit for each of eight cores.
TEST(CbsSetup, CoreMasksStayInTheirBytes) {
  Machine machine(Options({.BeforeDrivers = [] {
    AOD_CORE_INFO info{};
    info.CcdCount = AOD_CORE_INFO_CCDS;
    info.CoresPerCcd = AOD_CORE_INFO_CORES;
    info.CcdMask = 0xFF;
    for (auto& ccd : info.Cores) std::ranges::fill(ccd, AOD_CORE_ON);
    Store(kAodCoreInfoVariable, gAodVariableGuid, info);
    Store(kX3dModeVariable, gX3dModeVariableGuid, uint8_t{0});
    EditAodRecord([](AOD_OPTION_RECORD& record) { record.CoreMode = 1; });
  }}));
  EXPECT_EQ(ModeVariable(kX3dModeVariable), 1);
  const AOD_OPTION_RECORD aod = AodRecord();
  EXPECT_EQ(+aod.CcdCount, AOD_CORE_INFO_CCDS);
  EXPECT_EQ(+aod.CoreMasks[0], 0);
  for (size_t ccd = 1; ccd < AOD_CORE_MASK_COUNT; ++ccd) EXPECT_EQ(+aod.CoreMasks[ccd], 0xFF) << ccd;
  EXPECT_EQ(+aod.CoreMode, 1);
}

TEST(CbsSetup, PhxProfileAt8400TakesItsTimingRuleAndPreset) {
  Machine machine(Options({.Model = ProcessorModel::Phx,
                           .Kit = MemoryKit{.Megabytes = 24576, .ProfileSpeed = 8400},
                           .Setup = [](SETUP_DATA& setup) { setup.MemoryProfile = 1; }}));
  const std::vector<uint8_t> record = Variable(kCbsVariablePhx, gCbsVariableGuid);
  EXPECT_EQ(record[kPhxTfaw], 1);
  EXPECT_EQ(At<uint16_t>(record, kPhxTfaw + 1), 34);
  const AOD_OPTION_RECORD_PHX aod = AodRecordPhx();
  EXPECT_EQ(+aod.MemoryInterfaceVoltage, 850);
  EXPECT_EQ(+aod.SocVoltage, 1300U);
}

}  // namespace
