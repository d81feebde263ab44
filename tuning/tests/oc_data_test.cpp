// The overclocking data: its blocks and fields, the processor's frequency, queries, and the tuning block.
#include <map>

#include "lib/hardware.h"
#include "lib/hob.h"
#include "platform/board/board_controller.h"
#include "platform/board/cmos.h"
#include "platform/board/management_network.h"
#include "platform/board/pm_timer.h"
#include "platform/board/power_states.h"
#include "platform/board/processor.h"
#include "platform/board/rail_controllers.h"
#include "record/pcd_tokens.h"
#include "record/tune_hob.h"
#include "record/tuning_block.h"
#include "tests/harness/odd_setup.h"
#include "tuning/driver.h"
#include "tuning/oc_data/fields.h"
#include "tuning/tests/tuning_machine.h"

namespace {

using Slots = TUNE_OC_DATA_INTERFACE;
using Slot = TUNE_SLOT<TUNE_OC_REQUEST*> Slots::*;

class OcData : public testing::Test {
 protected:
  // The value that comes back, or nothing when the slot fails.
  std::optional<uint32_t> Run(Slot slot, TUNE_OC_REQUEST request) {
    if ((machine_.Tune().OcData.*slot)(&machine_.Tune(), &request) != EFI_SUCCESS) return std::nullopt;
    return request.Value;
  }
  std::optional<uint32_t> Field(uint32_t key) { return Run(&Slots::GetField, {.Key = key}); }
  std::optional<uint32_t> SetAndGet(uint32_t key, uint32_t value) {
    Run(&Slots::SetField, {.Key = key, .Value = value});
    return Field(key);
  }
  uint32_t ValueOf(uint32_t key, uint32_t index) {
    return machine_.Query(key, TUNE_QUERY_INDEX_TO_VALUE, index)->Value;
  }

  void UseProcessor(uint32_t signature, uint32_t megahertz) {
    machine_.Chip<Processor>().Signature = signature;
    machine_.Chip<Processor>().BaseMegahertz = megahertz;
    machine_.PowerCycle();
  }
  uint32_t PStateCopy(uint32_t number) { return machine_.Chip<ManagementNetwork>().Register(0x5A820 + 8 * number); }

  OcStore& Oc() { return DriverOf(&machine_.Tune()).Oc; }
  static const TUNE_STATE_HOB& Hob() { return **FindGuidHobAs<TUNE_STATE_HOB>(gTuneStateHobGuid); }

  TuningMachine machine_;
};

constexpr uint32_t kFamily19 = 0x00A60F12;
constexpr uint32_t kFamily1A = 0x00B40F40;

TEST_F(OcData, BlocksAreCopiedWholeAndWritesReachTheHob) {
  const std::map<uint32_t, size_t> kSizes = {{0, 1118}, {1, 1124}, {2, 5376}, {3, 6},     {4, 1118}, {5, 1124},
                                             {6, 896},  {7, 1},    {9, 1152}, {10, 1525}, {11, 0},   {13, 484}};
  for (const auto& [number, size] : kSizes) {
    const auto block = static_cast<TUNE_OC_BLOCK>(number);
    std::vector<uint8_t> in(size, number + 1), out(size);
    ASSERT_TRUE(Run(&Slots::SetBlock, {.Block = block, .Buffer = in.data()}));
    ASSERT_TRUE(Run(&Slots::GetBlock, {.Block = block, .Buffer = out.data()}));
    EXPECT_EQ(in, out) << number;
  }
  EXPECT_TRUE(IsFilledWith(BytesOf(Hob().Population), 11));
  for (const uint32_t number : {8, 14}) EXPECT_FALSE(Run(&Slots::GetBlock, {static_cast<TUNE_OC_BLOCK>(number)}));
  EXPECT_FALSE(Run(&Slots::SetBlock, {TUNE_OC_BLOCK_PRESET}));
  EXPECT_FALSE(Run(&Slots::ImportSetupBlock, {TUNE_OC_BLOCK_CPU_CURRENT}));
}

TEST_F(OcData, TheBootTakesStoredSettingsThatAreInRange) {
  const auto edit = [](SETUP_DATA& setup) {
    setup.MemoryProfile = 2;
    setup.MemorySpeed = 6200;
    setup.GraphicsFrequency = 9999;
    setup.MemoryTimingMode = SETUP_TIMING_PER_HALF;
    setup.MemoryTimings[1][SETUP_TIMING_TRP] = 36;
  };
  machine_.BootWithSetup(edit);
  EXPECT_EQ(+Hob().Memory.Speed.Value, 6400U);
  EXPECT_EQ(+Hob().Memory.TimingModeKey, 145U);
  EXPECT_EQ(+Hob().MemoryCurrent.Speed.Value, 6200U);
  EXPECT_EQ(+Hob().CpuCurrent.GraphicsFrequency.Value, 0U);
  EXPECT_EQ(+Oc().TimingsCurrent.Timings[SETUP_TIMING_TRP][1].Value, 36U);

  machine_.Chip<Cmos>().Bytes[0xC0] = 0x30;
  machine_.PowerCycle();
  for (const uint32_t key : {135, 141, 145, 238}) EXPECT_EQ(Field(key), 0U) << key;
  EXPECT_EQ(Hob().DefaultsMode, 1);
  EXPECT_EQ(machine_.Tune().Guard.NotePending(&machine_.Tune()), EFI_TIMEOUT);
}

TEST_F(OcData, TimingsCountOnlyInAManualMode) {
  machine_.BootWithSetup([](SETUP_DATA& setup) { setup.MemoryTimings[0][SETUP_TIMING_TCL] = 28; });
  EXPECT_EQ(Field(174), 0U);
  machine_.Chip<Cmos>().Bytes[0xC0] = 0x30;
  machine_.PowerCycle();
  EXPECT_EQ(machine_.Tune().Guard.NotePending(&machine_.Tune()), EFI_SUCCESS);
}

TEST_F(OcData, FieldsTakeOnlyWhatTheyCanHold) {
  const struct {
    uint32_t Key, Set, Kept;
  } kCases[] = {{75, 5000, 5000}, {75, 7000, 0}, {143, 70000, 4800}, {284, 255, 255}, {284, 256, 0},
                {135, 1, 1},      {135, 3, 0},   {135, 257, 0},      {145, 2, 2},     {145, 3, 0}};
  for (const auto& test : kCases) EXPECT_EQ(SetAndGet(test.Key, test.Set), test.Kept) << test.Key << " " << test.Set;
  EXPECT_FALSE(Field(76));
  Oc().Memory.ProfileStatus[2] = 0xFFFFFFFF;
  EXPECT_EQ(SetAndGet(135, 2), 0U) << "a status that no measurement wrote";
}

TEST_F(OcData, TheLastOperationLeavesItsBlockAndFieldCurrent) {
  uint8_t buffer[sizeof(TUNE_OC_CARRIED_BLOCK)];
  Run(&Slots::GetBlock, {.Block = TUNE_OC_BLOCK_CARRIED, .Buffer = buffer});
  EXPECT_EQ(Oc().CurrentBlock, TUNE_OC_BLOCK_CARRIED);
  Run(&Slots::SetField, {.Block = TUNE_OC_BLOCK_CPU, .Key = SETUP_KEY(MemorySpeed), .Value = 4800});
  EXPECT_EQ(Oc().CurrentBlock, TUNE_OC_BLOCK_MEMORY) << "the field's own block";
  EXPECT_EQ(Oc().CurrentField->Setting.Key, SETUP_KEY(MemorySpeed));

  // The base clock has dependants, so a query of it passes over the whole field map.
  ASSERT_TRUE(machine_.Query(SETUP_KEY(BaseClock), TUNE_QUERY_INDEX_TO_VALUE, 0));
  EXPECT_EQ(Oc().CurrentField->Setting.Key, TUNE_OC_FIELD_MAP.back().Setting.Key);
  EXPECT_EQ(Oc().CurrentBlock, TUNE_OC_BLOCK_SELECTIONS);
}

TEST_F(OcData, ProfilesAndPresetsSetTheDefaultsAndTheBaseClock) {
  const TUNE_CLOCK_WORDS& clock = DriverOf(&machine_.Tune()).Clocks.Words;
  Oc().Memory.ProfileBaseClock[1].Value = 10200;
  SetAndGet(135, 1);
  EXPECT_EQ(+clock.EffectiveClock, 10200U);

  Oc().Selections.PresetA = 1;
  SetAndGet(135, 1);
  EXPECT_EQ(+Oc().Memory.Speed.Value, 2666U);
  EXPECT_EQ(+clock.EffectiveClock, 10000U);
  const TUNE_OC_PRESET* preset = nullptr;
  Run(&Slots::GetBlock, {.Block = TUNE_OC_BLOCK_PRESET, .Buffer = &preset});
  EXPECT_EQ(+preset->MemoryVoltage.Value, 135U);

  Oc().Selections.PresetB = 1;
  SetAndGet(135, 1);
  EXPECT_EQ(+Oc().Memory.Speed.Value, 0U);

  // A selector that the hand-over carries beyond the tables chooses no preset.
  Oc().Selections.PresetA = 7;
  Oc().Selections.PresetB = 0;
  Run(&Slots::GetBlock, {.Block = TUNE_OC_BLOCK_PRESET, .Buffer = &preset});
  EXPECT_EQ(preset, nullptr);
}

TEST_F(OcData, TheStoredFrequencyGoesIntoThePStateCopies) {
  machine_.StoreSetup([](SETUP_DATA& setup) { setup.CpuFrequency = 4500; });
  UseProcessor(kFamily19, 3600);
  const uint32_t vid = ReadMsr(PowerStates::kMsrP0) & 0x3FC000;
  EXPECT_EQ(PStateCopy(0), vid | 0x8B4);
  EXPECT_EQ(PStateCopy(1), vid | 0x8B4);
  EXPECT_EQ(PStateCopy(2), static_cast<uint32_t>(ReadMsr(PowerStates::kMsrP0 + 2)));
  EXPECT_EQ(PcdGet(PCD_CUSTOM_P0_FREQUENCY), 4500U);
  EXPECT_TRUE(PcdGet(PCD_CUSTOM_P0_ENABLED));
  EXPECT_EQ(Run(&Slots::ReadCurrent, {.Key = 75}), 3600U);

  machine_.StoreSetup([](SETUP_DATA& setup) { setup.CpuFrequency = 2000; });
  UseProcessor(kFamily1A, 4300);
  EXPECT_EQ(PStateCopy(2), vid | 400);
  EXPECT_EQ(+Oc().Cpu.Frequency.Min, 1200U);

  machine_.Chip<Cmos>().Bytes[0x48] = 1;
  machine_.PowerCycle();
  EXPECT_EQ(PStateCopy(0), vid | 860);
}

TEST_F(OcData, P0IsWrittenInEachFamilysEncoding) {
  for (const auto& [signature, bits] : {std::pair{kFamily19, 0x8C8U}, {kFamily1A, 1000U}}) {
    UseProcessor(signature, 4000);
    Run(&Slots::WriteCurrent, {.Key = 75, .Value = 5000});
    EXPECT_EQ(ReadMsr(PowerStates::kMsrP0) & 0x3FFF, bits);
  }
}

TEST_F(OcData, ZeroDivisorsAreSkipped) {
  WriteMsr(PowerStates::kMsrP0, 0x90);
  EXPECT_EQ(Run(&Slots::ReadCurrent, {.Key = 75}), 0U);
  Oc().CpuCurrent.Frequency = Oc().CpuCurrent.ThreadFrequency[0] = {.Value = 4000};
  for (const uint32_t key : {75, 115}) EXPECT_TRUE(Run(&Slots::ApplyBlock, {.Key = key}));
  EXPECT_EQ(PcdGet(PCD_CUSTOM_P0_FREQUENCY), 0U);
  TUNE_OC_CPU_INFO info{.MeasureBaseClock = 1};
  EXPECT_TRUE(Run(&Slots::MeasureCpu, {.Buffer = &info}));
  EXPECT_EQ(+info.BaseClock.Value, 0U);
  Oc().Cpu.Frequency.Step = 0;
  EXPECT_EQ(ValueOf(75, 4031), 4031U);
}

TEST_F(OcData, CoresAreCountedAndModelOptionsApplied) {
  machine_.BootWithSetup([](SETUP_DATA& setup) {
    setup.MemoryProfile = setup.BoostOption = 1;
    setup.MemoryHighBandwidth = SETUP_ON;
  });
  for (const uint32_t thread : {5, 4, 3, 2, 1, 0}) {
    MmioWrite32(Processor::kThreadRegister, thread);
    Run(&Slots::ApplyBlock, {.Key = 115});
  }
  EXPECT_EQ(+Oc().Cpu.CoreMask, 7U);
  EXPECT_EQ(Oc().CpuCurrent.BoostOption, 1);
  Run(&Slots::ApplyCpuOptions, {});
  EXPECT_EQ(ReadMsr(0xC00110EA), 0x226902C0U);
}

TEST_F(OcData, BothMeasurementsAgreeEvenAcrossATimerWrap) {
  machine_.BootWithSetup([](SETUP_DATA& setup) { setup.BaseClock = 251; });
  for (const uint8_t isLong : {0, 1}) {
    machine_.Chip<PmTimer>().Bias = -1000 - static_cast<uint32_t>(machine_.Board().Clock().Ticks(PmTimer::kHertz));
    TUNE_OC_CPU_INFO info{.MeasureBaseClock = 1, .FillFrequency = 1, .LongMeasurement = isLong};
    ASSERT_TRUE(Run(&Slots::MeasureCpu, {.Buffer = &info}));
    EXPECT_NEAR(+info.BaseClock.Value, 99750, 250);
    EXPECT_NEAR(+info.Frequency.Value, 4500000, 20000);
    EXPECT_EQ(+info.Temperature, 29U);
  }
  EXPECT_EQ(machine_.Chip<ManagementNetwork>().Scratch[1], 0x42430000U + 10250);
}

TEST_F(OcData, TheBoardControllerMakesTheWritesThatWerePutOff) {
  BOARD_MAILBOX& mailbox = machine_.Chip<BoardController>().Mailbox();
  TUNE_OC_BOARD_RECORD_BLOCK& writes = Oc().BoardRecords;
  writes.Count = 30;
  for (TUNE_SMBUS_DEFERRED& write : writes.Records) write = {TUNE_SMBUS_DEFERRED_TAG, 0x1F, 0x2A, 2, 5, 0};

  mailbox.Header.Magic = 0;
  EXPECT_TRUE(Run(&Slots::ApplyBlock, {TUNE_OC_BLOCK_BOARD_RECORDS}));
  EXPECT_TRUE(IsFilledWith(BytesOf(mailbox), 0));

  mailbox.Header.Magic = OCOV_MAGIC;
  Run(&Slots::ApplyBlock, {TUNE_OC_BLOCK_BOARD_RECORDS});
  constexpr uint8_t kRecord[] = {0x2A, 2, 0x80, 0, 0x80, 0, 0x10, 0, 3, 0, 0, 5, 0, 5, 5, 0};
  EXPECT_TRUE(SameBytes(BytesOf(mailbox.Records[9]), kRecord));
  EXPECT_EQ(+mailbox.Header.Length, 160);
  EXPECT_EQ(machine_.Chip<BoardController>().Ram[0x1B0], 0);
  machine_.Board().Reset(ResetKind::Cold);
  EXPECT_EQ(machine_.Chip<RailControllers>().Device(0x2A).Registers[2], 5);
}

TEST_F(OcData, QueriesMoveANumberOntoTheFieldsGrid) {
  Oc().Cpu.GraphicsFrequency = {TUNE_OC_FLAG_THIRDS, 3300, 4000, 33, 1, 3300};
  const struct {
    uint32_t Key, Index, Value;
  } kCases[] = {{75, 4025, 4025},  {75, 4030, 4050},  {98, 3334, 3333},  {98, 3380, 3400},  {141, 2150, 2400},
                {141, 2500, 3200}, {141, 6100, 6200}, {141, 6100, 6000}, {141, 8150, 8100}, {102, 1000, 1250}};
  for (const auto& test : kCases) EXPECT_EQ(ValueOf(test.Key, test.Index), test.Value) << test.Index;

  const struct {
    TUNE_QUERY_CODE Code;
    uint32_t Argument, Index;
  } kRangeCases[] = {{TUNE_QUERY_MINIMUM, 9, 0},        {TUNE_QUERY_MAXIMUM, 0, 6375},
                     {TUNE_QUERY_STEP, 0, 25},          {TUNE_QUERY_DEFAULT, 9, 0},
                     {TUNE_QUERY_VALIDATE, 25, 800},    {TUNE_QUERY_VALIDATE, 775, 0},
                     {TUNE_QUERY_VALUE_TO_INDEX, 0, 0}, {TUNE_QUERY_VALUE_TO_INDEX, 4030, 4050}};
  for (const auto& test : kRangeCases) EXPECT_EQ(+machine_.Query(75, test.Code, test.Argument)->Index, test.Index);
  EXPECT_TRUE(machine_.Query(75, TUNE_QUERY_TEXT_TO_INDEX, 0, u"Auto"));
  EXPECT_FALSE(machine_.Query(85, TUNE_QUERY_TEXT_TO_INDEX, 0, u"Auto"));
  EXPECT_FALSE(machine_.Query(135, TUNE_QUERY_MAXIMUM));
}

TEST_F(OcData, ReadoutsFollowTheChoiceAndTheBaseClock) {
  const TUNE_QUERY_REQUEST automatic = *machine_.Query(75, TUNE_QUERY_INDEX_TO_VALUE, 0);
  EXPECT_EQ(std::u16string_view(+automatic.Text), u"Auto");
  EXPECT_EQ(+automatic.Flags, 0x31U);
  EXPECT_EQ(ValueOf(85, 0), 450000U);

  ValueOf(89, 251);
  ValueOf(75, 4000);
  ValueOf(141, 6000);
  const TUNE_QUERY_REQUEST readout = *machine_.Query(85, TUNE_QUERY_INDEX_TO_VALUE, 0);
  EXPECT_EQ(+readout.Value, 410000U);
  EXPECT_EQ(+readout.Digits, 2U);
  EXPECT_EQ(std::u16string_view(+readout.Unit), u"GHz");
  EXPECT_EQ(ValueOf(143, 0), 6150U);
}

TEST_F(OcData, FieldsAreListedAgainWhenTheProfileChanges) {
  const auto listed = [&] {
    std::vector<TUNE_ITEM_RECORD> records(TUNE_ITEM_RECORD_LIMIT);
    TUNE_QUERY_REQUEST listing{.Records = records.data()};
    machine_.Tune().Query.ListItems(&machine_.Tune(), &listing);
    std::map<uint16_t, TUNE_ITEM_RECORD> byQuestion;
    for (const TUNE_ITEM_RECORD& record : records) {
      if (record.Format == 0xA2A) byQuestion[+record.QuestionId] = record;
    }
    return byQuestion;
  };
  EXPECT_TRUE(listed().empty());
  Run(&Slots::SetField, {.Key = 135, .Value = 1});
  auto records = listed();
  EXPECT_EQ(records.size(), 70U);
  EXPECT_EQ(+records[730].Default, 30U);
  EXPECT_EQ(+records[568].Flags, 0x0EU);
  EXPECT_EQ(+records[784].Flags, 0x32U);
  Field(135);
  EXPECT_TRUE(listed().empty());
}

class TuningBlock : public OcData {
 protected:
  static uint32_t Address() {
    return *ReadVariable<uint32_t>(kTuningBlockAddressVariableName, gTuningBlockAddressVariableGuid);
  }
  static const TUNING_BLOCK_HEADER& Header() { return *PointerAt<TUNING_BLOCK_HEADER>(Address()); }
  void Publish() { ASSERT_EQ(machine_.Tune().Voltage.PublishTuningBlock(&machine_.Tune()), EFI_SUCCESS); }
};

TEST_F(TuningBlock, DescribesTheOptionsAndTheirSettings) {
  machine_.BootWithSetup([](SETUP_DATA& setup) {
    setup.BaseClock = 251;
    setup.CpuFrequency = 5000;
    setup.CpuVoltage = 42;
    setup.SocVoltage = SETUP_VOLTAGE_NORMAL;
  });
  machine_.ReadyToBoot();
  const ByteView block = ByteView::At(&Header(), 7526);
  EXPECT_EQ(+Header().Length, 1414);
  EXPECT_EQ(Sum8(block), 0);

  std::vector<uint32_t> ids;
  std::map<uint32_t, const TUNING_BLOCK_ENTRY*> entries;
  for (size_t offset = 32; ids.size() < Header().EntryCount; offset += entries[ids.back()]->Size) {
    const TUNING_BLOCK_ENTRY* entry = *block.As<TUNING_BLOCK_ENTRY>(offset);
    entries[ids.emplace_back(+entry->Id)] = entry;
  }
  ASSERT_EQ(ids, (std::vector<uint32_t>{1, 2, 3, 9, 10, 11, 22, 16, 18, 17, 15, 30, 38, 58, 59}));
  for (const auto& [id, current] : {std::pair{1, 251U}, {2, 5000}, {16, 42}, {17, 1}, {18, 0}, {30, 3}}) {
    EXPECT_EQ(+entries[id]->Current, current) << id;
  }
  EXPECT_EQ(+entries[2]->Default, 4500U);
  EXPECT_TRUE(SameBytes(ByteView::At(entries[2] + 1, 16), BytesOf(TUNING_BLOCK_RANGE{100, 800, 25, 6375})));
  EXPECT_EQ(LoadUnaligned<uint32_t>(&entries[10]->Id), 0x50000AU);
  EXPECT_EQ(+entries[30]->Size, 222U);
}

TEST_F(TuningBlock, LeavesOutWhatItCannotKnow) {
  Oc().Cpu.HasGraphics = 0;
  {
    const OddSetup tooShort(std::vector<uint8_t>(sizeof(uint32_t)));
    Publish();
  }
  EXPECT_EQ(+Header().Length, 232);
  machine_.StoreSetup([](SETUP_DATA&) {});
  Publish();
  EXPECT_EQ(+Header().EntryCount, 14);

  const size_t before = machine_.Pool().Outstanding().Bytes;
  Publish();
  EXPECT_EQ(machine_.Pool().Outstanding().Bytes, before) << "the scratch area is given back";
}

}  // namespace
