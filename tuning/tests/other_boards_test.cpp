// What the engines can do but this board's tables never ask for, on tables made for the purpose.
#include <memory>
#include <optional>

#include "lib/hardware.h"
#include "platform/board/cmos.h"
#include "platform/board/processor.h"
#include "platform/board/rail_controllers.h"
#include "platform/board/super_io_chip.h"
#include "tuning/driver.h"
#include "tuning/tests/tuning_machine.h"

namespace {

constexpr TUNE_VALUE_SEGMENT kRailMap[] = {Values(100000, 130000, 1000, 0)};
constexpr TUNE_VOLTAGE_VARIANT kRail[] = {{.Default = 100000, .Segments = kRailMap}};
constexpr TUNE_VOLTAGE_VARIANT kRaw[] = {{.Default = 0, .Segments = {}}};

constexpr TUNE_REG_FIELD Output(uint8_t device, uint8_t index, bool firstSet = false) {
  return {.Bus = BusType::kRailDevice,
          .Kind = FieldKind::kRegister,
          .Device = device,
          .Register = index,
          .HighBit = 7,
          .Offset = firstSet};
}

constexpr TUNE_STORAGE_DESCRIPTOR StoredIn(SetupField field) { return {field, 0, 0, nullptr}; }

class OtherBoard : public testing::Test {
 protected:
  void Start(const VoltageBoard& board, std::span<const TUNE_CLOCK_ITEM> clocks = kClockItems) {
    board_ = board;
    TuneConstructObject(*driver_);
    driver_->Voltages.Board = &board_;
    driver_->Clocks.Items = clocks;
    ASSERT_EQ(machine_.Call([&] { return TuneStart(*driver_); }), EFI_SUCCESS);
  }
  uint8_t& Rail(uint8_t device, uint8_t index) {
    return machine_.Chip<RailControllers>().Device(device).Registers[index];
  }

  TuningMachine machine_{{.Skip = {"TuningDriver", "TuningBootApply"}}};
  VoltageBoard board_{};
  std::unique_ptr<TuneDriver> driver_ = std::make_unique<TuneDriver>();
};

TEST_F(OtherBoard, OneCodeSpansPinsOfEveryKind) {
  static constexpr TUNE_REG_FIELD kPins[] = {
      {.Bus = BusType::kFchGpio, .Kind = FieldKind::kOutput, .Pin = 0x11},
      {.Bus = BusType::kSuperIo2, .Kind = FieldKind::kOutput, .Pin = 0x41, .LowBit = 1, .HighBit = 1},
      {.Bus = BusType::kSuperIo2,
       .Kind = FieldKind::kOutput,
       .Pin = 0x23,
       .LowBit = 2,
       .HighBit = 2,
       .SharedGroup = true},
      {.Bus = BusType::kSuperIo, .Kind = FieldKind::kSpecialPin, .Pin = 0x24, .LowBit = 3, .HighBit = 3}};
  static constexpr TUNE_VOLTAGE_ITEM kItems[] = {{.Id = TUNE_VOLTAGE_AUX_SWITCH, .Variants = kRaw, .Fields = kPins}};
  static constexpr PinPreset kPresets[] = {{.Pin = 0x36, .Mode = PinPreset::kOutput, .Level = true}};
  Start({.Items = kItems, .SuperIo2Pins = kPresets});
  SecondarySuperIo& sio = machine_.Chip<SecondarySuperIo>();
  EXPECT_EQ(MmioRead8(0xFED80D11), 1);
  EXPECT_EQ(sio.Drive(0x36), true);

  for (const uint32_t code : {0b0101U, 0b1010U}) {
    EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_AUX_SWITCH, code), code);
    EXPECT_EQ(MmioRead32(0xFED81544) >> 20 & 0xF, (code & 1) != 0 ? 0b1101U : 0b1010U);
    EXPECT_EQ(sio.Drive(0x41), (code & 2) != 0);
    EXPECT_EQ(sio.Shared[0x32], (code & 4) << 1);
  }
  EXPECT_FALSE(machine_.SetVoltage(TUNE_VOLTAGE_AUX_SWITCH, 0x10)) << "more bits than the fields hold";
}

// Set 7 of the second chip needs no switching to GPIO, but the chip still wants register 0 cleared for it. An inverted
// output reads back as the value it was given, so both levels are set and checked.
TEST_F(OtherBoard, AnInvertedPinOfTheSecondChipTakesBothLevels) {
  static constexpr TUNE_REG_FIELD kPin[] = {
      {.Bus = BusType::kSuperIo2, .Kind = FieldKind::kOutput, .Pin = 0x72, .Inverted = true}};
  static constexpr TUNE_VOLTAGE_ITEM kItems[] = {{.Id = TUNE_VOLTAGE_AUX_SWITCH, .Variants = kRaw, .Fields = kPin}};
  SecondarySuperIo& sio = machine_.Chip<SecondarySuperIo>();
  sio.Config(7, 0x00) = 0x5A;
  Start({.Items = kItems});
  EXPECT_EQ(sio.Config(7, 0x00), 0);

  // The pull-up holds the pin high, which reads as 0.
  EXPECT_EQ(machine_.Voltage(TUNE_VOLTAGE_AUX_SWITCH), 0U);
  EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_AUX_SWITCH, 1), 1U);
  EXPECT_EQ(sio.Drive(0x72), false);
  EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_AUX_SWITCH, 0), 0U);
  EXPECT_EQ(sio.Drive(0x72), true);
}

TEST_F(OtherBoard, TheVidPortIsSampledAndThenDriven) {
  static constexpr TUNE_REG_FIELD kPort[] = {{.Bus = BusType::kSuperIo, .Kind = FieldKind::kOutput}};
  static constexpr TUNE_VOLTAGE_ITEM kItems[] = {{.Id = TUNE_VOLTAGE_AUX_SWITCH, .Variants = kRaw, .Fields = kPort}};
  Start({.Items = kItems});
  PrimarySuperIo& sio = machine_.Chip<PrimarySuperIo>();
  sio.Config(7, 0xFC) = 0xFF;
  sio.Config(7, 0xFE) = 0x03;
  EXPECT_EQ(machine_.Voltage(TUNE_VOLTAGE_AUX_SWITCH), 1U);
  EXPECT_EQ(sio.Config(7, 0xFE), 0x03);

  sio.Config(7, 0xFC) = 0x7F;
  machine_.SetVoltage(TUNE_VOLTAGE_AUX_SWITCH, 1);
  EXPECT_EQ(sio.Config(7, 0xFD), 0xFF);
  EXPECT_EQ(sio.Config(7, 0xFE), 0xFF);
}

TEST_F(OtherBoard, RulesAdjustAutomaticValuesAndReferenceRailsAreLeftToTraining) {
  static constexpr TUNE_REG_FIELD kFirst[] = {Output(0x22, 1)};
  static constexpr TUNE_REG_FIELD kSecond[] = {Output(0x22, 2)};
  static constexpr TUNE_VOLTAGE_ITEM kItems[] = {
      {TUNE_VOLTAGE_SOC, 0, kRail, kFirst, StoredIn(SETUP_FIELD(SocVoltage)), {.AppliedAtBoot = true}},
      {TUNE_VOLTAGE_REFERENCE_A, 0, kRail, kSecond, StoredIn(SETUP_FIELD(Cpu1V8)), {.AppliedAtBoot = true}}};
  static constexpr TUNE_VOLTAGE_RULE kRules[] = {
      {.Item = TUNE_VOLTAGE_SOC, .Value = 6000, .Relative = true, .Doubled = true, .MinimumSpeed = 4800},
      {.Item = TUNE_VOLTAGE_SOC, .Value = 110000, .Combine = TUNE_VOLTAGE_RULE::kAtMost},
      {.Item = TUNE_VOLTAGE_SOC, .Value = 130000, .Combine = TUNE_VOLTAGE_RULE::kForce, .MinimumOverclock = 200}};
  machine_.StoreSetup([](SETUP_DATA&) {});
  Start({.Items = kItems, .Rules = kRules});
  Rail(0x22, 2) = 7;
  machine_.ApplyVoltages();
  EXPECT_EQ(machine_.Voltage(TUNE_VOLTAGE_SOC), 110000U);
  EXPECT_EQ(Rail(0x22, 2), 7);
  TUNE_VOLTAGE_REQUEST request{TUNE_VOLTAGE_TERMINATION_A, 1};
  EXPECT_EQ(driver_->Voltage.DefaultCode(driver_.get(), &request), EFI_SUCCESS);
  EXPECT_EQ(request.Value, 0x0222U);

  // A profile with voltages of its own yields only to a forcing rule.
  uint8_t isDefault = 0;
  driver_->Oc.Selections.Profile = 1;
  driver_->Voltage.CheckRules(driver_.get(), TUNE_VOLTAGE_SOC, nullptr, &isDefault);
  EXPECT_EQ(isDefault, 1);
  driver_->Oc.MemoryCurrent.Speed.Value = 6000;
  machine_.ApplyVoltages();
  EXPECT_EQ(machine_.Voltage(TUNE_VOLTAGE_SOC), 130000U);
}

TEST_F(OtherBoard, APairedRampReturnsTheOtherSetToItsDefault) {
  static constexpr TUNE_REG_FIELD kSets[] = {Output(0x22, 1, true), Output(0x22, 2)};
  static constexpr TUNE_VOLTAGE_ITEM kItems[] = {
      {TUNE_VOLTAGE_SOC, 0, kRail, kSets, StoredIn(SETUP_FIELD(SocVoltage)), {.AppliedAtBoot = true, .Group = 1}}};
  machine_.StoreSetup([](SETUP_DATA& setup) { setup.SocVoltage = 22; });
  Start({.Items = kItems});
  Rail(0x22, 2) = 30;
  machine_.ApplyVoltages();
  EXPECT_EQ(Rail(0x22, 1), 20);
  EXPECT_EQ(Rail(0x22, 2), 0);
  EXPECT_EQ(driver_->VoltageFlags & kSecondRegisterSet, 0U);
}

constexpr ClockSegment kMegahertz[] = {{10000, 25000, 100}};
constexpr TUNE_CLOCK_VARIANT kClock[] = {
    {.Segments = kMegahertz, .Default = 10000, .Scale = 100, .Storage = StoredIn(SETUP_FIELD(BaseClock))}};

TEST_F(OtherBoard, AFastClockRaisesTheIoVoltageOfAnAutomaticGroup) {
  static constexpr TUNE_REG_FIELD kSets[] = {Output(0x22, 1, true), Output(0x22, 2)};
  static constexpr TUNE_REG_FIELD kIo[] = {Output(0x24, 1)};
  static constexpr TUNE_REG_FIELD kIoSwitch[] = {Output(0x24, 2)};
  static constexpr TUNE_VOLTAGE_ITEM kItems[] = {
      {TUNE_VOLTAGE_SOC,
       0,
       kRail,
       kSets,
       StoredIn(SETUP_FIELD(SocVoltage)),
       {.AppliedAtBoot = true, .Group = 1, .GroupMember = true}},
      {.Id = TUNE_VOLTAGE_IO, .Variants = kRail, .Fields = kIo},
      {.Id = TUNE_VOLTAGE_IO_SWITCH, .Variants = kRail, .Fields = kIoSwitch}};
  static constexpr TUNE_CLOCK_BINDING kUnbound[] = {{.Source = ClockSource::kNone}};
  static constexpr TUNE_CLOCK_ITEM kClocks[] = {{TUNE_CLOCK_BASE, kClock, kUnbound},
                                                {TUNE_CLOCK_RATIO_A, kClock, kUnbound}};
  machine_.StoreSetup([](SETUP_DATA& setup) { setup.BaseClock = 64; });
  Start({.Items = kItems}, kClocks);
  machine_.ApplyVoltages();
  EXPECT_EQ(machine_.Voltage(TUNE_VOLTAGE_IO), 120000U);
  EXPECT_EQ(machine_.Voltage(TUNE_VOLTAGE_IO_SWITCH), 110000U);
  EXPECT_NE(driver_->VoltageFlags & kSecondRegisterSet, 0U);
  EXPECT_NE(driver_->Oc.Flags & TUNE_OC_IO_VOLTAGE_CHANGED, 0U);
}

class FchClock : public OtherBoard {
 protected:
  static constexpr uint64_t kPllConfig = 0xFED80E10;

  void SetUp() override {
    static constexpr TUNE_CLOCK_BINDING kOnFch[] = {{.Source = ClockSource::kFch, .FchProgrammable = true}};
    static constexpr TUNE_CLOCK_ITEM kClocks[] = {
        {TUNE_CLOCK_BASE, kClock, kOnFch}, {TUNE_CLOCK_RATIO_A, kClock, kOnFch}, {TUNE_CLOCK_READOUT, kClock, kOnFch}};
    machine_.StoreSetup([](SETUP_DATA&) {});
    MmioModify32(0xFED80E80, 0, 1 << 17);
    Start({.Items = {}}, kClocks);
  }
};

TEST_F(FchClock, ANewFrequencyResetsThePlatformAndTheSameOneDoesNot) {
  TUNE_CLOCK_REQUEST request{TUNE_CLOCK_BASE, 10000, 0, 0};
  const auto set = [&] { driver_->Clock.Set(driver_.get(), &request); };
  EXPECT_EQ(machine_.Call(set), Outcome::Returned) << "the clock runs at 100 MHz already";
  request.Value = 10400;
  EXPECT_EQ(machine_.Call(set), Outcome::WarmReset);
}

// The FCH makes 100 to 120 MHz in whole steps. Anything else is refused, and the clock keeps running as it does.
TEST_F(FchClock, AFrequencyOutsideTheTableIsRefusedWithoutAReset) {
  MmioWrite32(kPllConfig, 0x0C << 4);
  for (const uint32_t value : {12100U, 9500U, 30000U}) {
    TUNE_CLOCK_REQUEST request{TUNE_CLOCK_BASE, value, 0, 0};
    std::optional<EFI_STATUS> status;
    EXPECT_EQ(machine_.Call([&] { status = driver_->Clock.Set(driver_.get(), &request); }), Outcome::Returned) << value;
    EXPECT_EQ(status, EFI_UNSUPPORTED) << value;
    EXPECT_EQ(MmioRead32(kPllConfig) >> 4 & 0x1FF, 0x0CU) << value;
  }
}

struct SwitchOver {
  const char* Name;
  uint32_t Signature;
  Outcome Ends;
};

class FchClockOnFamily17 : public FchClock, public testing::WithParamInterface<SwitchOver> {};

TEST_P(FchClockOnFamily17, TheModelDecidesWhichResetCompletesTheChange) {
  machine_.Chip<Processor>().Signature = GetParam().Signature;
  TUNE_CLOCK_REQUEST request{TUNE_CLOCK_BASE, 10400, 0, 0};
  EXPECT_EQ(machine_.Call([&] { driver_->Clock.Set(driver_.get(), &request); }), GetParam().Ends);
  EXPECT_EQ(machine_.Chip<Cmos>().Bytes[0x93], 0) << "no change is left pending";
}

INSTANTIATE_TEST_SUITE_P(Models, FchClockOnFamily17,
                         testing::Values(SwitchOver{"Model71", 0x00870F10, Outcome::ColdReset},
                                         SwitchOver{"Model60", 0x00860F01, Outcome::WarmReset},
                                         SwitchOver{"Model01", 0x00800F11, Outcome::Returned}),
                         [](const auto& info) { return std::string(info.param.Name); });

TEST_F(FchClock, VoltagesWaitWhileTheClockRunsFasterThanStored) {
  MmioWrite32(kPllConfig, 0x0C << 4);
  TUNE_CLOCK_REQUEST request{TUNE_CLOCK_BASE, 0, 0, 0};
  ASSERT_EQ(driver_->Clock.GetCurrent(driver_.get(), &request), EFI_SUCCESS);
  EXPECT_EQ(request.Value, 10400U);
  EXPECT_EQ(machine_.ApplyVoltages(), EFI_ABORTED);
  MmioWrite32(kPllConfig, 0x1FF << 4);
  EXPECT_EQ(machine_.ApplyVoltages(), EFI_SUCCESS);
}

}  // namespace
