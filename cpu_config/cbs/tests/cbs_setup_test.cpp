// The two CBS/AOD setup drivers on the virtual board: which one serves which processor, the records that they store
// and send to SMM, and what the board-setup mappers make of "Setup" and the memory that the tuning driver reports.
#include <gmock/gmock.h>

#include <cstring>

#include "lib/hob.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "platform/board/board_controller.h"
#include "platform/board/dimm_pmics.h"
#include "platform/board/management_network.h"
#include "platform/board/processor.h"
#include "platform/board/super_io_chip.h"
#include "platform/core/processor_options/recording.h"
#include "protocol/cbs_setup.h"
#include "record/board_mailbox.h"
#include "record/cbs_records.h"
#include "record/pcd_tokens.h"
#include "record/tune_hob.h"
#include "tests/harness/machine.h"
#include "uefi/smbios.h"

namespace {

// Fields of the option records, where each layout keeps them.
constexpr size_t kComboCbs = 32;
constexpr size_t kRplMemoryTargetSpeed = 279;
constexpr size_t kRplOdtPullUp = 978;
constexpr size_t kRplOdtPullUpLanes[] = {944, 945, 946};
constexpr size_t kRplEcc = 369;
constexpr size_t kRplTcl = 281;  // Ctrl, then the value
constexpr size_t kRplTref = 1158;
constexpr size_t kRplTrrdS = 314;
constexpr size_t kRplActiveMemoryTiming = 278;
constexpr size_t kRplIgpu = 68;
constexpr size_t kRplDgpuOnly = 985;
constexpr size_t kRplSataModes[] = {198, 237};
constexpr size_t kPhxTfaw = 133;  // Ctrl, then the value
constexpr size_t kPhxMpmAttribute = 617;
constexpr size_t kRplFirstPrefetcher = 33;
constexpr size_t kRplDefaultsEnd = 1163;
constexpr size_t kPhxDefaultsEnd = 1237;

constexpr uint32_t kVCacheRegister = 0x30081CE0;
constexpr uint32_t kVCacheBit = 0x00800000;

// Two modules, one in each channel, with one usable profile besides the standard one.
struct MemoryKit {
  uint32_t Megabytes = 16384;
  uint8_t Ranks = 1;
  uint32_t ProfileSpeed = 6000;
  uint32_t VddMillivolts = 1350;
  uint32_t VddqMillivolts = 1350;
  uint32_t VoltageScale = 100;  // of the profile's voltage records
  uint32_t IcCode = 0;
  uint32_t Tref = 0;        // of the profile's first half; 0 leaves the kit's
  bool Adjustable = false;  // the profile's speed follows the memory option of "Setup"
  bool PmicRangeLocked = false;
  uint8_t BoostLevel = 0;  // with one, the profile is also the boost profile
  struct Timing {
    SETUP_TIMING Slot;
    uint32_t Halves[SETUP_TIMING_SET_COUNT];
    uint16_t Longest = 255;
  };
  std::vector<Timing> Timings{};  // of the profile, over the kit's
};

void Fit(const MemoryKit& kit) {
  TUNE_STATE_HOB& state = **FindGuidHobAs<TUNE_STATE_HOB>(gTuneStateHobGuid);
  TUNE_OC_POPULATION_BLOCK& population = state.Population;
  for (size_t slot = 0; slot < SETUP_DIMM_COUNT; ++slot) {
    population.DimmSize[slot].Value = slot < 2 ? kit.Megabytes : 0;
    population.Ranks[slot] = slot < 2 ? kit.Ranks : 0;
  }
  population.ChannelDimmCount[0] = population.ChannelDimmCount[1] = 1;
  population.DimmCount = 2;
  for (TUNE_OC_MEMORY_BLOCK* memory : {&state.Memory, &state.MemoryCurrent}) {
    memory->ProfileStatus[1] = 1;
    memory->ProfileSpeed[1].Value = kit.ProfileSpeed;
    memory->ProfileVdd[1] = {TUNE_OC_FLAG_VOLTS, 80, 207, 1, kit.VoltageScale, kit.VddMillivolts / 10};
    memory->ProfileVddq[1] = {TUNE_OC_FLAG_VOLTS, 80, 207, 1, kit.VoltageScale, kit.VddqMillivolts / 10};
    memory->VddPresent[1] = memory->VddqPresent[1] = 1;
    memory->VppPresent[1] = 0;
    memory->IcCode = kit.IcCode;
    memory->AdjustableProfile = kit.Adjustable ? 1 : 0;
    memory->Option.Max = 9000;
    memory->BoostProfile = kit.BoostLevel != 0 ? 1 : 0;
    memory->BoostLevel = kit.BoostLevel;
  }
  TUNE_OC_TIMING_SET& profile = (*FindGuidHobAs<TUNE_OC_TIMING_BLOCK>(gTuneDataHob1Guid))->Profiles[1];
  if (kit.Tref != 0) profile.Timings[SETUP_TIMING_TREF][0].Value = kit.Tref;
  for (const MemoryKit::Timing& timing : kit.Timings) {
    for (size_t half = 0; half < SETUP_TIMING_SET_COUNT; ++half) {
      profile.Timings[timing.Slot][half].Value = timing.Halves[half];
      profile.Timings[timing.Slot][half].Max = timing.Longest;
    }
  }
}

struct Scenario {
  ProcessorModel Model = ProcessorModel::Family19h;
  uint32_t Threads = 16;
  std::optional<uint32_t> Signature{};
  std::optional<MemoryKit> Kit{};
  std::function<void(SETUP_DATA&)> Setup{};  // changes to the default; without them "Setup" is the defaults file's
  std::function<void()> BeforeDrivers{};
  std::function<void(Board&)> Prepare{};
};

// A programmed power threshold keeps these PMICs out of their high range.
constexpr uint8_t kPmicPowerThreshold = 0x1D;

MachineOptions Options(const Scenario& scenario) {
  MachineOptions options{.Board = {.Processor = scenario.Model, .Threads = scenario.Threads}};
  auto board = std::make_shared<Board*>(nullptr);
  options.Prepare = [scenario, board](Board& fitted) {
    *board = &fitted;
    if (scenario.Signature) fitted.Get<Processor>().Signature = *scenario.Signature;
    if (scenario.Prepare) scenario.Prepare(fitted);
  };
  options.Before.push_back({"TuningDriver", [scenario, board] {
                              if (scenario.Kit) Fit(*scenario.Kit);
                              if (scenario.Kit && scenario.Kit->PmicRangeLocked) {
                                for (size_t slot = 0; slot < SETUP_DIMM_COUNT; ++slot)
                                  (*board)->Get<DimmPmics>().Slot(slot).Registers[kPmicPowerThreshold] = 0xFC;
                              }
                              if (!scenario.Setup) return;
                              SETUP_DATA setup = DefaultSetupData();
                              scenario.Setup(setup);
                              WriteVariable(kSetupVariableName, gSetupVariableGuid, VARIABLE_NV_BS_RT, BytesOf(setup));
                            }});
  options.Before.push_back({"CbsSetupDriverRpl", [scenario] {
                              if (scenario.BeforeDrivers) scenario.BeforeDrivers();
                            }});
  return options;
}

std::vector<uint8_t> Variable(const char16_t* name, const EFI_GUID& guid) {
  const Result<PoolBytes> bytes = ReadVariableBytes(name, guid);
  return bytes ? std::vector<uint8_t>(bytes->begin(), bytes->end()) : std::vector<uint8_t>();
}

template <typename T>
T At(const std::vector<uint8_t>& bytes, size_t offset) {
  T value{};
  if (offset + sizeof value <= bytes.size()) std::memcpy(&value, bytes.data() + offset, sizeof value);
  return value;
}

uint32_t Crc(const std::vector<uint8_t>& bytes, size_t first, size_t end) {
  return Crc32(ByteView(bytes.data() + first, end - first));
}

const PROCESSOR_OPTIONS_RECORDING& Recording() {
  return *FindProtocol<PROCESSOR_OPTIONS_RECORDING>(gProcessorOptionsRecordingGuid);
}

template <typename T>
void Store(const char16_t* name, const EFI_GUID& guid, const T& value) {
  ASSERT_EQ(WriteVariable(name, guid, VARIABLE_NV_BS_RT, BytesOf(value)), EFI_SUCCESS);
}

// Changes the overclocking record that the platform created.
void EditAodRecord(std::function<void(AOD_OPTION_RECORD&)> edit) {
  AOD_OPTION_RECORD record = *ReadVariable<AOD_OPTION_RECORD>(kAodVariableRpl, gAodVariableGuid);
  edit(record);
  Store(kAodVariableRpl, gAodVariableGuid, record);
}

AOD_OPTION_RECORD AodRecord() { return *ReadVariable<AOD_OPTION_RECORD>(kAodVariableRpl, gAodVariableGuid); }
AOD_OPTION_RECORD_PHX AodRecordPhx() { return *ReadVariable<AOD_OPTION_RECORD_PHX>(kAodVariablePhx, gAodVariableGuid); }

// The board's variable store always answers "Setup" from its defaults file, so the defaults alone are what the
// protocol's second function stores.
TEST(CbsSetup, TheRecordGoesToSmmWithTheProcessorsCombination) {
  Machine machine(Options({.Signature = 0x00A60F10, .Prepare = [](Board& board) {
                             board.Get<ManagementNetwork>().Register(kVCacheRegister) = kVCacheBit;
                           }}));
  const std::vector<uint8_t> record = Variable(kCbsVariableRpl, gCbsVariableGuid);
  ASSERT_EQ(record.size(), CBS_RECORD_SIZE_RPL);
  EXPECT_EQ(record[kComboCbs], 0x42) << "model 61h, package 0, with a V-cache die";

  const PROCESSOR_OPTIONS_RECORDING& smm = Recording();
  ASSERT_EQ(smm.CbsMessages, 1U);
  ASSERT_EQ(smm.CbsSize, CBS_RECORD_SIZE_RPL + 1);
  EXPECT_EQ(smm.Cbs[0], CBS_SMM_COMMAND);
  EXPECT_EQ(std::memcmp(smm.Cbs + 1, record.data(), record.size()), 0);

  // The overclocking record goes to its own handler under its name, and is kept a second time.
  ASSERT_EQ(smm.AodMessages, 1U);
  char16_t name[AOD_SMM_NAME_LENGTH];
  std::memcpy(name, smm.Aod + offsetof(AOD_SMM_MESSAGE_HEADER, Name) - offsetof(AOD_SMM_MESSAGE_HEADER, Function),
              sizeof name);
  EXPECT_EQ(std::u16string(name), kAodVariableRpl);
  EXPECT_EQ(Variable(u"AodSetupRplLast", gAodVariableGuid), Variable(kAodVariableRpl, gAodVariableGuid));

  FindProtocol<CBS_SETUP_PROTOCOL>(gCbsSetupProtocolGuid)->CbsLoadDefaults();
  const std::vector<uint8_t> defaults = Variable(kCbsVariableRpl, gCbsVariableGuid);
  ASSERT_EQ(defaults.size(), CBS_RECORD_SIZE_RPL);
  EXPECT_EQ(defaults[kComboCbs], 0x42);
  EXPECT_EQ(Crc(defaults, kComboCbs + 1, kRplDefaultsEnd), 0x55837927U);
  EXPECT_EQ(Recording().CbsMessages, 1U) << "loading the defaults tells SMM nothing";
}

TEST(CbsSetup, EachProcessorGetsItsOwnBuildOrNone) {
  struct Case {
    ProcessorModel Model;
    std::optional<uint32_t> Signature;
    uint32_t Package;
    uint32_t VCacheRegister;  // 0: no V-cache die
    const char16_t* Stored;   // null: neither build serves it
    uint8_t Combo;
  } cases[] = {
      {ProcessorModel::Family19h, std::nullopt, 0, 0, kCbsVariableRpl, 2},
      {ProcessorModel::Family1Ah, std::nullopt, 1, 0, kCbsVariableRpl, 0x0B},
      {ProcessorModel::Family1Ah, std::nullopt, 1, 0x304A0064, kCbsVariableRpl, 0x4B},
      {ProcessorModel::Phx, std::nullopt, 0, 0, kCbsVariablePhx, 4},
      {ProcessorModel::Family19h, 0x00A20F10, 0, 0, nullptr, 0},
  };
  for (const Case& c : cases) {
    Machine machine(Options({.Model = c.Model, .Signature = c.Signature, .Prepare = [c](Board& board) {
                               board.Get<Processor>().PackageType = c.Package;
                               if (c.VCacheRegister != 0)
                                 board.Get<ManagementNetwork>().Register(c.VCacheRegister) = 0x04000000;
                             }}));
    const std::vector<uint8_t> rpl = Variable(kCbsVariableRpl, gCbsVariableGuid);
    const std::vector<uint8_t> phx = Variable(kCbsVariablePhx, gCbsVariableGuid);
    if (c.Stored == nullptr) {
      EXPECT_TRUE(rpl.empty() && phx.empty());
      EXPECT_EQ(FindProtocol<CBS_SETUP_PROTOCOL>(gCbsSetupProtocolGuid), nullptr);
      continue;
    }
    const bool isPhx = c.Stored == kCbsVariablePhx;
    EXPECT_TRUE((isPhx ? rpl : phx).empty()) << "the other build declined";
    const std::vector<uint8_t>& stored = isPhx ? phx : rpl;
    ASSERT_EQ(stored.size(), isPhx ? CBS_RECORD_SIZE_PHX : CBS_RECORD_SIZE_RPL);
    EXPECT_EQ(stored[kComboCbs], c.Combo);
  }
}

TEST(CbsSetup, ThePhxDefaultsTakeTheAttributeOnlyWhenLoaded) {
  Machine machine(Options({.Model = ProcessorModel::Phx}));
  const auto& cbs = *FindProtocol<CBS_SETUP_PROTOCOL>(gCbsSetupProtocolGuid);
  EXPECT_EQ(Variable(kCbsVariablePhx, gCbsVariableGuid)[kPhxMpmAttribute], 0) << "the sync leaves it";
  cbs.CbsLoadDefaults();
  std::vector<uint8_t> defaults = Variable(kCbsVariablePhx, gCbsVariableGuid);
  EXPECT_EQ(Crc(defaults, kComboCbs + 1, kPhxDefaultsEnd), 0x7B124E05U);

  PcdSet(PCD_CBS_MPM_ATTRIBUTE, true);
  cbs.CbsLoadDefaults();
  EXPECT_EQ(Variable(kCbsVariablePhx, gCbsVariableGuid)[kPhxMpmAttribute], 4);
}

TEST(CbsSetup, LinkKeysLeadToTheirFormsAndPrompts) {
  Machine machine;
  const auto* cbs = FindProtocol<CBS_SETUP_PROTOCOL>(gCbsSetupProtocolGuid);
  ASSERT_NE(cbs, nullptr);
  struct Case {
    uint16_t Key, Item, Form, Prompt;
  } cases[] = {{0x2692, 4, 0x701B, 590}, {0x2692, 5, 0x701B, 5}, {0x2697, 1, 0x2697, 1}, {0x2696, 11, 0x7004, 633}};
  for (const Case& c : cases) {
    uint16_t key = c.Key;
    uint16_t item = c.Item;
    cbs->CbsMapLinkKey(&key, &item);
    EXPECT_EQ(key, c.Form);
    EXPECT_EQ(item, c.Prompt);
  }
}

TEST(CbsSetup, AStoredRecordOfTheWrongSizeGivesWayToTheDefaults) {
  for (const size_t size : {CBS_RECORD_SIZE_RPL - 1, CBS_RECORD_SIZE_RPL + 1}) {
    Machine machine(Options({.BeforeDrivers = [size] {
      const std::vector<uint8_t> wrong(size, 0x5A);
      WriteVariable(kCbsVariableRpl, gCbsVariableGuid, VARIABLE_NV_BS_RT, ByteView(wrong.data(), wrong.size()));
    }}));
    const std::vector<uint8_t> record = Variable(kCbsVariableRpl, gCbsVariableGuid);
    ASSERT_EQ(record.size(), CBS_RECORD_SIZE_RPL);
    EXPECT_EQ(At<uint32_t>(record, 0), 0x10279F3FU);
    EXPECT_EQ(record[kComboCbs], 2);
    EXPECT_EQ(record[kRplFirstPrefetcher], 3);
  }
}

// A record whose own size claims more than the variable holds, or too little for the fields that the driver uses, is
// not used, and nothing of it reaches SMM.
TEST(CbsSetup, AnOverclockingRecordOfTheWrongSizeIsLeftAlone) {
  for (const size_t stated : {sizeof(AOD_OPTION_RECORD) + 100, sizeof(AOD_OPTION_RECORD) - 1, size_t{0}}) {
    Machine machine(Options({.BeforeDrivers = [stated] {
      AOD_OPTION_RECORD record{};
      record.Size = static_cast<uint16_t>(stated);
      WriteVariable(kAodVariableRpl, gAodVariableGuid, VARIABLE_NV_BS_RT, BytesOf(record));
    }}));
    EXPECT_EQ(Recording().CbsMessages, 1U);
    EXPECT_EQ(Recording().AodMessages, 0U) << stated;
    EXPECT_TRUE(Variable(u"AodSetupRplLast", gAodVariableGuid).empty());
  }
}

// The PMICs take VDD 1450 mV only in their high range, where a value counts half from 800 mV up; when the processor
// rules that range out, the voltages are held at the top of the low one.
TEST(CbsSetup, Family19hProfileVoltagesSwitchThePmicsToTheirHighRange) {
  for (const bool locked : {false, true}) {
    Machine machine(Options({.Kit = MemoryKit{.VddMillivolts = 1450, .VddqMillivolts = 1400, .PmicRangeLocked = locked},
                             .Setup = [](SETUP_DATA& setup) { setup.MemoryProfile = 1; }}));
    EXPECT_EQ(At<uint16_t>(Variable(kCbsVariableRpl, gCbsVariableGuid), kRplMemoryTargetSpeed), 6000);
    const AOD_OPTION_RECORD aod = AodRecord();
    EXPECT_EQ(+aod.DramVdd, locked ? 1430 : 1125);
    EXPECT_EQ(+aod.DramVddq, locked ? 1400 : 1100);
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

TEST(CbsSetup, AFailedSendStillLetsTheOverclockingRecordThrough) {
  Machine machine;
  const auto& cbs = *FindProtocol<CBS_SETUP_PROTOCOL>(gCbsSetupProtocolGuid);
  EXPECT_EQ(machine.Call([&] { return cbs.CbsSync(); }), EFI_SUCCESS);
  EXPECT_EQ(Recording().CbsMessages, 2U);
  machine.Call([] { PcdSet(PCD_CBS_SMM_BUFFER, 0); });
  EXPECT_EQ(machine.Call([&] { return cbs.CbsSync(); }), EFI_NOT_READY);
  EXPECT_EQ(Recording().CbsMessages, 2U);
  EXPECT_EQ(Recording().AodMessages, 3U);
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

// The first memory device that says LPDDR5 or DDR5 decides the PHX combination.
TEST(CbsSetup, ThePhxCombinationFollowsTheMemoryType) {
  for (const auto& [type, combo] :
       {std::pair<uint8_t, uint8_t>{SMBIOS_MEMORY_TYPE_LPDDR5, 0}, {SMBIOS_MEMORY_TYPE_DDR5, 0xFE}}) {
    Machine machine(Options({.Model = ProcessorModel::Phx,
                             .BeforeDrivers =
                                 [type] {
                                   auto& smbios = *FindProtocol<EFI_SMBIOS_PROTOCOL>(gEfiSmbiosProtocolGuid);
                                   EFI_SMBIOS_HANDLE handle = SMBIOS_HANDLE_PI_RESERVED;
                                   EFI_SMBIOS_TABLE_HEADER* record = nullptr;
                                   while (smbios.GetNext(&smbios, &handle, nullptr, &record, nullptr) == EFI_SUCCESS)
                                     smbios.Remove(&smbios, handle);
                                   SMBIOS_MEMORY_DEVICE other{{SMBIOS_TYPE_MEMORY_DEVICE, sizeof other, 0}, {}, 0x1A};
                                   SMBIOS_MEMORY_DEVICE device{{SMBIOS_TYPE_MEMORY_DEVICE, sizeof device, 0}, {}, type};
                                   smbios.Add(&smbios, nullptr, &handle, &other.Header);
                                   smbios.Add(&smbios, nullptr, &handle, &device.Header);
                                 },
                             .Prepare = [](Board& board) { board.Get<Processor>().PackageType = 4; }}));
    EXPECT_EQ(Variable(kCbsVariablePhx, gCbsVariableGuid)[kComboCbs], combo);
  }
}

// However short or long the variables that the driver reads, it keeps to their bytes.
TEST(CbsSetup, OddVariablesStayInTheirBytes) {
  const struct {
    ProcessorModel Model;
    const char16_t* Cbs;
    const char16_t* Aod;
    size_t RecordSize;
  } builds[] = {{ProcessorModel::Family1Ah, kCbsVariableRpl, kAodVariableRpl, CBS_RECORD_SIZE_RPL},
                {ProcessorModel::Phx, kCbsVariablePhx, kAodVariablePhx, CBS_RECORD_SIZE_PHX}};
  for (const auto& build : builds) {
    for (const size_t size : {size_t{1}, size_t{3}, size_t{600}}) {
      Machine machine(Options({.Model = build.Model, .BeforeDrivers = [size, build] {
                                 const std::vector<uint8_t> bytes(size, 0xFF);
                                 const ByteView view(bytes.data(), bytes.size());
                                 for (const char16_t* name : {kX3dModeVariable, kX3dModeChoiceVariable})
                                   WriteVariable(name, gX3dModeVariableGuid, VARIABLE_NV_BS_RT, view);
                                 WriteVariable(kAodCoreInfoVariable, gAodVariableGuid, VARIABLE_NV_BS_RT, view);
                                 WriteVariable(kSetupVariableName, gSetupVariableGuid, VARIABLE_NV_BS_RT, view);
                                 WriteVariable(build.Cbs, gCbsVariableGuid, VARIABLE_NV_BS_RT, view);
                                 std::vector<uint8_t> aod(size, 0xFF);
                                 if (size >= 2) std::memcpy(aod.data(), &size, 2);
                                 WriteVariable(build.Aod, gAodVariableGuid, VARIABLE_NV_BS_RT,
                                               ByteView(aod.data(), aod.size()));
                               }}));
      EXPECT_EQ(Variable(build.Cbs, gCbsVariableGuid).size(), build.RecordSize) << size;
      EXPECT_EQ(Recording().AodMessages, size == 600 ? 1U : 0U) << size;
    }
  }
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
