// What the CBS/AOD setup drivers take from records that someone other than the setup wrote: the operating system
// through the runtime variable services, a damaged store, or a start that the tuning driver's guard saw fail. Each test
// looks at what reached the processor's SMM handlers at a later start.
#include "cpu_config/cbs/tests/cbs_machine.h"

#include "platform/board/board_controller.h"
#include "platform/board/cmos.h"
#include "protocol/cbs_setup.h"
#include "record/board_mailbox.h"

namespace {

// The handlers see the message from its function byte on.
constexpr size_t kAodRecordInMessage = AOD_SMM_LENGTH_EXTRA;
constexpr uint8_t kBootFailureWord = 0xC0;  // in extended CMOS
constexpr uint8_t kStartFailed = 0x30;
constexpr uint8_t kPmicHighRange = 0x72;
constexpr char16_t kAodBackup[] = u"AodSetupRplLast";

AOD_OPTION_RECORD SentAodRecord() {
  AOD_OPTION_RECORD record{};
  std::memcpy(&record, Recording().Aod + kAodRecordInMessage, sizeof record);
  return record;
}

std::vector<uint8_t> SentCbsRecord() {
  const PROCESSOR_OPTIONS_RECORDING& smm = Recording();
  return {smm.Cbs + 1, smm.Cbs + smm.CbsSize};
}

bool PmicsInHighRange(Machine& machine) {
  return machine.Board().Get<BoardController>().Mailbox().Records[0].Value == kPmicHighRange;
}

// Leaves the setup's boot for the operating system, which writes the variable.
void WriteAsTheOperatingSystem(Machine& machine, const char16_t* name, const EFI_GUID& guid, ByteView bytes) {
  ASSERT_EQ(machine.ExitBootServices(), Outcome::Returned);
  ASSERT_EQ(machine.SetVirtualAddressMap(), Outcome::Returned);
  ASSERT_EQ(machine.Call([&] {
    return gRT->SetVariable(name, &guid, VARIABLE_NV_BS_RT, bytes.size(), const_cast<uint8_t*>(bytes.data()));
  }),
            EFI_SUCCESS);
}

// Mode 1 keeps the built-in default voltages out, so what the record asks for is what the mapper hands on.
TEST(RecordsFromOutside, TheOperatingSystemsOverclockingRecordIsHeldToTheSetupsRanges) {
  const struct {
    const char* Name;
    std::function<void(AOD_OPTION_RECORD&)> Edit;
    std::function<void(const AOD_OPTION_RECORD&)> Check;
  } cases[] = {
      {"modules at 3000 mV",
       [](AOD_OPTION_RECORD& r) {
         r.DramVoltageMode = AOD_DRAM_VOLTAGE_EXPLICIT;
         r.DramVdd = 3000;
       },
       [](const AOD_OPTION_RECORD& r) { EXPECT_EQ(+r.DramVdd, 1100); }},
      {"memory I/O at 2500 mV", [](AOD_OPTION_RECORD& r) { r.MemoryIoVoltage = 2500; },
       [](const AOD_OPTION_RECORD& r) { EXPECT_EQ(+r.MemoryIoVoltage, 1100); }},
      {"memory interface at 5000 mV",
       [](AOD_OPTION_RECORD& r) {
         r.MemoryInterfaceFlag = AOD_SET;
         r.MemoryInterfaceVoltage = 5000;
       },
       [](const AOD_OPTION_RECORD& r) { EXPECT_EQ(+r.MemoryInterfaceFlag, AOD_AUTO); }},
      {"every core off",
       [](AOD_OPTION_RECORD& r) {
         r.CoresDisabled = AOD_SET;
         r.CcdCount = 2;
         r.CoresPerCcd = 8;
         r.CcdMask = 3;
         r.CoreMasks[0] = r.CoreMasks[1] = 0xFF;
       },
       [](const AOD_OPTION_RECORD& r) { EXPECT_NE(+r.CoresDisabled, AOD_SET); }},
      // The board's processor has one CCD of eight cores; the record cannot make it larger.
      {"every core off but on a CCD that the processor lacks",
       [](AOD_OPTION_RECORD& r) {
         r.CoresDisabled = AOD_SET;
         r.CcdCount = 2;
         r.CoresPerCcd = 8;
         r.CcdMask = 3;
         r.CoreMasks[0] = 0xFF;
         r.CoreMasks[1] = 0;
       },
       [](const AOD_OPTION_RECORD& r) { EXPECT_NE(+r.CoresDisabled, AOD_SET); }},
      {"every core off on a CCD said to have sixteen",
       [](AOD_OPTION_RECORD& r) {
         r.CoresDisabled = AOD_SET;
         r.CcdCount = 1;
         r.CoresPerCcd = 16;
         r.CcdMask = 1;
         r.CoreMasks[0] = 0xFF;
       },
       [](const AOD_OPTION_RECORD& r) { EXPECT_NE(+r.CoresDisabled, AOD_SET); }},
      {"within the ranges",
       [](AOD_OPTION_RECORD& r) {
         r.DramVoltageMode = AOD_DRAM_VOLTAGE_EXPLICIT;
         r.DramVdd = 1400;
         r.MemoryIoVoltage = 1350;
         r.CoresDisabled = AOD_SET;
         r.CcdCount = 2;
         r.CoresPerCcd = 8;
         r.CcdMask = 3;
         r.CoreMasks[0] = 0;
         r.CoreMasks[1] = 0xFF;
       },
       [](const AOD_OPTION_RECORD& r) {
         EXPECT_EQ(+r.DramVdd, 1400);
         EXPECT_EQ(+r.MemoryIoVoltage, 1350);
         EXPECT_EQ(+r.CoreMasks[1], 0xFF);
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Machine machine;
    AOD_OPTION_RECORD record = AodRecord();
    record.Mode = 1;
    c.Edit(record);
    WriteAsTheOperatingSystem(machine, kAodVariableRpl, gAodVariableGuid, BytesOf(record));
    for (int start = 0; start < 2; ++start) {
      machine.PowerCycle();
      ASSERT_EQ(Recording().AodMessages, 1U);
      c.Check(SentAodRecord());
      EXPECT_FALSE(PmicsInHighRange(machine));
    }
  }
}

// At the edges of the items' ranges: the modules' VDD item offers 900 to 1650 mV, the memory interface 800 to 1300. At
// 6000 MT/s an automatic memory interface voltage is 975 mV.
TEST(RecordsFromOutside, TheOverclockingRecordsVoltagesAreHeldAtTheEdgesOfTheirItems) {
  const struct {
    uint16_t Vdd, ExpectedVdd;  // as sent: above 1430 in the PMICs' high-range scale
    uint16_t Interface, ExpectedInterface;
  } cases[] = {
      {899, 1100, 799, 975},   {900, 900, 800, 800}, {1650, 1225, 1300, 1300},
      {1651, 1100, 1301, 975}, {0, 1100, 0, 975},    {0xFFFF, 1100, 0xFFFF, 975},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Vdd << " mV, interface " << c.Interface << " mV");
    Machine machine(Options({.Setup = [](SETUP_DATA& setup) { setup.MemorySpeed = 6000; }}));
    AOD_OPTION_RECORD record = AodRecord();
    record.Mode = 1;
    record.DramVoltageMode = AOD_DRAM_VOLTAGE_EXPLICIT;
    record.DramVdd = c.Vdd;
    record.MemoryInterfaceFlag = AOD_SET;
    record.MemoryInterfaceVoltage = c.Interface;
    WriteAsTheOperatingSystem(machine, kAodVariableRpl, gAodVariableGuid, BytesOf(record));
    machine.PowerCycle();
    ASSERT_EQ(Recording().AodMessages, 1U);
    EXPECT_EQ(+SentAodRecord().DramVdd, c.ExpectedVdd);
    EXPECT_EQ(+SentAodRecord().MemoryInterfaceVoltage, c.ExpectedInterface);
    EXPECT_EQ(+SentAodRecord().MemoryInterfaceFlag, AOD_SET);
  }
}

// A voltage that only the record holds is sent in the PMICs' high-range scale at every start, and stays what it was:
// stored as sent, 1450 would come back as 1125 and go out in the low range.
TEST(RecordsFromOutside, AModuleVoltageAboveTheLowRangeStaysWhatWasAskedFor) {
  for (const bool locked : {false, true}) {
    SCOPED_TRACE(locked ? "high range ruled out" : "high range");
    Machine machine(Options({.Kit = MemoryKit{.PmicRangeLocked = locked}}));
    AOD_OPTION_RECORD record = AodRecord();
    record.Mode = 1;
    record.DramVoltageMode = AOD_DRAM_VOLTAGE_EXPLICIT;
    record.DramVdd = 1450;
    record.DramVddq = 1400;
    WriteAsTheOperatingSystem(machine, kAodVariableRpl, gAodVariableGuid, BytesOf(record));
    for (int start = 0; start < 3; ++start) {
      SCOPED_TRACE(start);
      machine.PowerCycle();
      ASSERT_EQ(Recording().AodMessages, 1U);
      EXPECT_EQ(+SentAodRecord().DramVdd, locked ? 1430 : 1125);
      EXPECT_EQ(+SentAodRecord().DramVddq, locked ? 1400 : 1100);
      EXPECT_EQ(PmicsInHighRange(machine), !locked);
      EXPECT_EQ(+AodRecord().DramVdd, 1450);
      EXPECT_EQ(+AodRecord().DramVddq, 1400);
    }
  }
}

// The backup has the record's attributes, so the operating system can write it too.
TEST(RecordsFromOutside, ARecordThatStopsEveryCoreIsRefusedAlsoAsTheBackup) {
  Machine machine;
  AOD_OPTION_RECORD record = AodRecord();
  record.CoresDisabled = AOD_SET;
  record.CcdCount = 1;
  record.CoresPerCcd = 8;
  record.CcdMask = 1;
  record.CoreMasks[0] = 0xFF;
  Store(kAodBackup, gAodVariableGuid, record);
  WriteAsTheOperatingSystem(machine, kAodVariableRpl, gAodVariableGuid, BytesOf(record));
  machine.PowerCycle();
  EXPECT_EQ(Recording().AodMessages, 0U);
  EXPECT_TRUE(Variable(kAodVariableRpl, gAodVariableGuid).empty());
  machine.PowerCycle();
  EXPECT_EQ(Recording().AodMessages, 1U) << "created afresh";
  EXPECT_NE(+SentAodRecord().CoresDisabled, AOD_SET);
}

// A record whose leading size does not fit is taken from its backup, or else deleted, so that the platform creates it
// afresh; either way the user's memory voltages reach the processor again.
TEST(RecordsFromOutside, ADamagedOverclockingRecordIsRestoredOrCreatedAfresh) {
  const auto damage = [](std::vector<uint8_t>& bytes, bool shortened) {
    if (shortened) {
      bytes.resize(7);
    } else {
      bytes[0] = bytes[1] = 0xFF;
    }
  };
  for (const bool withBackup : {true, false}) {
    for (const bool shortened : {false, true}) {
      SCOPED_TRACE(testing::Message() << "backup " << withBackup << ", shortened " << shortened);
      Machine machine(Options({.Setup = [](SETUP_DATA& setup) { setup.DimmVdd[0] = 62; }}));
      const uint16_t vdd = AodRecord().DramVdd;
      ASSERT_GT(vdd, 1100);
      std::vector<uint8_t> bytes = Variable(kAodVariableRpl, gAodVariableGuid);
      damage(bytes, shortened);
      machine.Call([&] {
        WriteVariable(kAodVariableRpl, gAodVariableGuid, VARIABLE_NV_BS_RT, ByteView(bytes.data(), bytes.size()));
        if (!withBackup) DeleteVariable(kAodBackup, gAodVariableGuid);
      });
      machine.PowerCycle();
      EXPECT_EQ(Recording().AodMessages, withBackup ? 1U : 0U);
      if (!withBackup) machine.PowerCycle();
      ASSERT_EQ(Recording().AodMessages, 1U);
      EXPECT_EQ(+SentAodRecord().DramVdd, vdd);
      EXPECT_EQ(+AodRecord().Size, sizeof(AOD_OPTION_RECORD));
    }
  }
}

// "Setup" that the operating system wrote, with a speed and a voltage that no option of the setup offers.
TEST(RecordsFromOutside, AWildSpeedAndInterfaceVoltageInSetupReachNeitherRecord) {
  Machine machine;
  SETUP_DATA setup = DefaultSetupData();
  setup.MemorySpeed = 65000;
  setup.MemoryInterfaceVoltage = 5000;
  WriteAsTheOperatingSystem(machine, kSetupVariableName, gSetupVariableGuid, BytesOf(setup));
  machine.PowerCycle();
  EXPECT_EQ(At<uint16_t>(SentCbsRecord(), kRplMemoryTargetSpeed), 4800) << "the modules' own speed";
  EXPECT_EQ(+SentAodRecord().MemoryInterfaceFlag, AOD_AUTO);
  EXPECT_EQ(+SentAodRecord().MemoryInterfaceVoltage, 0);
}

// "Setup" that the operating system wrote, with values that the setup's questions do not offer: the integrated graphics
// forced with a frame buffer of a terabyte, and bytes that no option stands for. Each reaches the processor as its
// question's default, also while the guard reports a failed start; what the setup offers passes as it is.
TEST(RecordsFromOutside, SetupValuesThatNoQuestionOffersReachTheRecordsAsTheirDefaults) {
  const struct {
    const char* Name;
    uint32_t FrameBuffer;
    uint8_t UmaMode, SataPorts, CkDrive, RttWr;
    uint32_t SentFrameBuffer;
    uint8_t SentIgpu, SentSataPorts, SentCkDrive, SentRttWr;
  } cases[] = {
      {"offered", 2048, SETUP_UMA_SPECIFIED, SETUP_OFF, 40, 3, 2048, SETUP_UMA_SPECIFIED, SETUP_OFF, 40, 3},
      {"not offered", 1U << 20, 7, 0x5A, 41, 0x42, UINT32_MAX, SETUP_UMA_AUTO, SETUP_ON, 0xFF, 0xFF},
  };
  for (const auto& c : cases) {
    for (const bool failed : {false, true}) {
      SCOPED_TRACE(testing::Message() << c.Name << (failed ? ", after a failed start" : ""));
      Machine machine;
      SETUP_DATA setup = DefaultSetupData();
      setup.IntegratedGraphics = SETUP_IGPU_FORCED;
      setup.UmaMode = c.UmaMode;
      setup.UmaFrameBufferSize = c.FrameBuffer;
      setup.SataPorts = c.SataPorts;
      setup.ProcessorCkDrive = c.CkDrive;
      setup.RttWr = c.RttWr;
      WriteAsTheOperatingSystem(machine, kSetupVariableName, gSetupVariableGuid, BytesOf(setup));
      if (failed) machine.Board().Get<Cmos>().Bytes[kBootFailureWord] |= kStartFailed;
      machine.PowerCycle();
      const std::vector<uint8_t> sent = SentCbsRecord();
      EXPECT_EQ(At<uint32_t>(sent, kRplUmaFrameBuffer), c.SentFrameBuffer);
      EXPECT_EQ(sent[kRplIgpu], c.SentIgpu);
      for (const size_t port : kRplSataPorts) EXPECT_EQ(sent[port], c.SentSataPorts) << port;
      // The bus settings belong to the memory configuration, which a failed start leaves as it ships.
      EXPECT_EQ(sent[kRplProcessorCkDrive], failed ? SETUP_OPTION_AUTO : c.SentCkDrive);
      EXPECT_EQ(+SentAodRecord().RttWr, failed ? SETUP_OPTION_AUTO : c.SentRttWr);
    }
  }
}

// While the guard reports the failure, the memory runs as it ships; the stored records and "Setup" keep the user's
// choices, which come back once the failure is cleared.
TEST(RecordsFromOutside, AfterAFailedStartTheMemoryFallsBackUntilTheGuardIsCleared) {
  Machine machine(Options({.Setup = [](SETUP_DATA& setup) {
    setup.MemorySpeed = 8000;
    setup.MemoryInterfaceVoltage = 1300;
    setup.DimmVdd[0] = 62;
    setup.MemoryTimings[0][SETUP_TIMING_TCL] = 30;
  }}));
  const std::vector<uint8_t> cbs = Variable(kCbsVariableRpl, gCbsVariableGuid);
  const std::vector<uint8_t> aod = Variable(kAodVariableRpl, gAodVariableGuid);
  const SETUP_DATA chosen = machine.Setup();
  ASSERT_EQ(At<uint16_t>(cbs, kRplMemoryTargetSpeed), 8000);
  ASSERT_EQ(+AodRecord().MemoryInterfaceVoltage, 1300);

  Cmos& cmos = machine.Board().Get<Cmos>();
  cmos.Bytes[kBootFailureWord] |= kStartFailed;
  for (int start = 0; start < 2; ++start) {
    machine.PowerCycle();
    const std::vector<uint8_t> sent = SentCbsRecord();
    EXPECT_EQ(At<uint16_t>(sent, kRplMemoryTargetSpeed), 4800);
    EXPECT_EQ(sent[kRplActiveMemoryTiming], 0xFF);
    EXPECT_EQ(sent[kRplTcl], 0) << "no manual timing";
    const AOD_OPTION_RECORD sentAod = SentAodRecord();
    EXPECT_EQ(+sentAod.MemoryInterfaceFlag, AOD_AUTO);
    EXPECT_EQ(+sentAod.DramVdd, 1100);
    EXPECT_EQ(Variable(kCbsVariableRpl, gCbsVariableGuid), cbs);
    EXPECT_EQ(Variable(kAodVariableRpl, gAodVariableGuid), aod);
    const SETUP_DATA stored = machine.Setup();
    EXPECT_EQ(std::memcmp(&chosen, &stored, sizeof chosen), 0);
  }

  cmos.Bytes[kBootFailureWord] &= ~kStartFailed;
  machine.PowerCycle();
  EXPECT_EQ(At<uint16_t>(SentCbsRecord(), kRplMemoryTargetSpeed), 8000);
  EXPECT_EQ(+SentAodRecord().MemoryInterfaceVoltage, 1300);
}

// A core map stored before the drivers run, with every core off: switching to the first CCD alone would then stop them
// all, so the mode stays off and the record keeps its masks.
TEST(RecordsFromOutside, ACoreMapThatStopsEveryCoreIsRefused) {
  Machine machine(Options({.Threads = 32, .BeforeDrivers = [] {
                             AOD_CORE_INFO info{};
                             info.CcdCount = 2;
                             info.CoresPerCcd = 8;
                             info.CcdMask = 3;
                             for (auto& ccd : std::span(info.Cores).first(2))
                               std::ranges::fill(std::span(ccd).first(8), AOD_CORE_OFF);
                             Store(kAodCoreInfoVariable, gAodVariableGuid, info);
                             Store(kX3dModeVariable, gX3dModeVariableGuid, uint8_t{0});
                             EditAodRecord([](AOD_OPTION_RECORD& record) {
                               record.CoreMode = 1;
                               record.CoresDisabled = 0;
                             });
                           }}));
  EXPECT_EQ(At<uint8_t>(Variable(kX3dModeVariable, gX3dModeVariableGuid), 0), 0);
  ASSERT_EQ(Recording().AodMessages, 1U);
  EXPECT_EQ(+SentAodRecord().CoresDisabled, 0);
}

// The handler's message has five bytes between its status and the name that the driver leaves as they are.
TEST(RecordsFromOutside, TheOverclockingMessageLeavesTheHandlersBytes) {
  Machine machine;
  const auto& cbs = *FindProtocol<CBS_SETUP_PROTOCOL>(gCbsSetupProtocolGuid);
  constexpr size_t kReserved = offsetof(AOD_SMM_MESSAGE_HEADER, Reserved37);
  machine.Call([&] {
    auto* buffer = static_cast<uint8_t*>(FindConfigurationTable(gAodVariableGuid));
    std::memset(buffer + kReserved, 0x5A, sizeof(AOD_SMM_MESSAGE_HEADER::Reserved37));
    cbs.CbsSync();
  });
  const uint8_t* sent = Recording().Aod + kReserved - offsetof(AOD_SMM_MESSAGE_HEADER, Function);
  for (size_t i = 0; i < sizeof(AOD_SMM_MESSAGE_HEADER::Reserved37); ++i) EXPECT_EQ(sent[i], 0x5A) << i;
}

// The 6400 MT/s rule of the PHX build tests the training word's first byte alone.
TEST(RecordsFromOutside, ThePhxTrainingRuleTestsOneByte) {
  Machine machine(Options({.Model = ProcessorModel::Phx,
                           .Kit = MemoryKit{.ProfileSpeed = 6400},
                           .Setup = [](SETUP_DATA& setup) { setup.MemoryProfile = 1; },
                           .BeforeDrivers =
                               [] {
                                 AOD_OPTION_RECORD_PHX record = AodRecordPhx();
                                 record.TrainingWord = 0x12FF;
                                 Store(kAodVariablePhx, gAodVariableGuid, record);
                               }}));
  EXPECT_EQ(+AodRecordPhx().TrainingWord, 0x0101);
  EXPECT_EQ(+AodRecordPhx().TrainingByte, 1);
}

}  // namespace
