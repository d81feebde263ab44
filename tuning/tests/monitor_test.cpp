// Sensors, alarms and fans, and the variable that sets them.
#include "tuning/monitor/monitor.h"

#include "platform/board/board_controller.h"
#include "platform/board/environment_controllers.h"
#include "platform/board/gpio_block.h"
#include "platform/board/super_io_chip.h"
#include "protocol/board_window.h"
#include "record/fan_channels.h"
#include "tuning/driver.h"
#include "tuning/tests/tuning_machine.h"

namespace {

class Monitor : public testing::Test {
 protected:
  // A failed read gives nothing, which keeps it apart from a reading of zero. The divisor is
  // checked on the way, so a test names the one that it expects.
  std::optional<uint64_t> Get(uint32_t item, uint32_t divisor = 1) {
    TUNE_MONITOR_REQUEST request{.Item = item};
    if (machine_.Tune().Monitor.GetItem(&machine_.Tune(), &request) != EFI_SUCCESS) return std::nullopt;
    EXPECT_EQ(request.Divisor, divisor) << item;
    return request.Value;
  }

  EFI_STATUS Set(uint32_t item, uint64_t value) {
    const TUNE_MONITOR_REQUEST request{item, value, 1};
    return machine_.Tune().Monitor.SetItem(&machine_.Tune(), &request);
  }

  // Takes raw bytes, so that a test can also store a variable of the wrong length.
  void Store(ByteView bytes) {
    ASSERT_EQ(WriteVariable(kSensorSettingsVariableName, gSensorSettingsVariableGuid, VARIABLE_NV_BS_RT, bytes),
              EFI_SUCCESS);
  }

  // Edits the default settings, stores them and starts the machine again, because the variable is
  // taken up at start-up.
  template <typename Edit>
  void BootWith(Edit edit) {
    SENSOR_SETTINGS_DATA settings = DefaultSensorSettings();
    edit(settings);
    Store(BytesOf(settings));
    machine_.PowerCycle();
  }

  static Result<SENSOR_SETTINGS_DATA> Stored() {
    return ReadVariable<SENSOR_SETTINGS_DATA>(kSensorSettingsVariableName, gSensorSettingsVariableGuid);
  }

  // Starts the monitor again on another board's table.
  EFI_STATUS Use(std::span<const MONITOR_ITEM_RECORD> items) {
    // The driver keeps only a view of the table, so the caller's array has to outlive it. The
    // tables below are static for that reason.
    DriverOf(&machine_.Tune()).Sensors.Items = items;
    return machine_.Tune().Monitor.Init(&machine_.Tune());
  }

  // Has to stay ahead of the references below, which are bound to its chips in declaration order.
  TuningMachine machine_;
  Chassis& chassis_ = machine_.Chip<Chassis>();
  PrimaryEc& primary_ = machine_.Chip<PrimaryEc>();
  SecondaryEc& secondary_ = machine_.Chip<SecondaryEc>();
  BoardController& controller_ = machine_.Chip<BoardController>();
};

TEST_F(Monitor, EachSensorShowsWhatItIsWiredTo) {
  const std::pair<uint32_t, uint32_t> kRails[] = {{0, 1116}, {1, 1020},  {2, 3325}, {3, 5040},
                                                  {5, 1056}, {6, 12096}, {8, 1128}, {12, 1104}};
  // The items read in units of 1/100000 V, so a millivolt is 100 of them and the tolerance of 500
  // is 5 mV.
  for (const auto& [item, millivolts] : kRails) EXPECT_NEAR(*Get(item, 100000), millivolts * 100, 500) << item;

  constexpr uint32_t kBySource[] = {19, 20, 153, 15, 22, 21, 154, 157, 158};
  for (size_t source = 0; source < FAN_SOURCE_COUNT; ++source) {
    // Temperatures come in tenths of a degree; the place in the list is the number of the source.
    EXPECT_EQ(Get(kBySource[source], 10), chassis_.Temperatures[source] * 10U) << source;
  }
  // The second register holds bits below those of the first: 0xC8 * 4 + 2 = 802 steps of 3 mV make
  // 2.406 V.
  primary_.Forced[0x20] = 0xC8;
  primary_.Forced[0x22D] = 2;
  EXPECT_EQ(Get(MONITOR_CPU_VOLTAGE, 100000), 240600U);
  EXPECT_EQ(primary_.Collisions, 0U);
}

// The speed is 675000 / count, so 675 gives 1000 and 0x2FF gives 880. A count of zero must not be
// divided by, and a high byte of 0xFF means that the fan stands still. The 0x2FF row guards
// against testing the low byte instead.
TEST_F(Monitor, OnlyAStoppedCounterReadsAsNoSpeed) {
  const struct {
    EnvironmentController& Chip;
    uint32_t Item, Count, Speed;
  } kCases[] = {{primary_, 27, 675, 1000},   {primary_, 27, 0, 0},         {primary_, 27, 0xFFFF, 0},
                {secondary_, 35, 0xFF00, 0}, {secondary_, 35, 0x2FF, 880}, {secondary_, 35, 0, 0}};
  for (const auto& test : kCases) {
    // The count is split over two registers; storing it in the second keeps the low byte only.
    test.Chip.Forced[0x18] = test.Count >> 8;
    test.Chip.Forced[0x0D] = test.Count;
    EXPECT_EQ(Get(test.Item), test.Speed) << test.Count;
  }
}

TEST_F(Monitor, ItemsRefuseWhatTheyCannotDo) {
  for (const uint32_t item : {96, 99, 100, 233, 273}) EXPECT_FALSE(Get(item)) << item;
  // Items 27 and 5 can be read but not set, and 100 can be neither.
  for (const uint32_t item : {27, 5, 100}) EXPECT_EQ(Set(item, 1), EFI_UNSUPPORTED) << item;
}

TEST_F(Monitor, AMissingControllerLeavesTheOtherWorkingAndNoGrantIsWaitedOut) {
  // Only the secondary chip withholds its grant; the processor temperature comes from the primary
  // controller and must still arrive.
  machine_.Chip<SecondarySuperIo>().GrantsAccess = false;
  EXPECT_EQ(Get(MONITOR_CPU_TEMPERATURE, 10), 420U);
  machine_.Board().Bus().Unplug(primary_);
  // The controllers are looked for at start-up, so the missing one is noticed after a restart. Its
  // items then fail, while those of the secondary controller go on working.
  machine_.PowerCycle();
  EXPECT_FALSE(Get(MONITOR_CPU_TEMPERATURE));
  EXPECT_EQ(Set(MONITOR_CPU_LIMIT, 80), EFI_UNSUPPORTED);
  EXPECT_EQ(Get(MONITOR_SYSTEM2_TEMPERATURE, 10), 290U);
}

// A limit from 1 to 127 goes to the high register and sets the alarm bit. Zero and values from 128
// up turn the alarm off: both registers then hold 0x7F and the bit is clear. The low register is 0
// for the limit 127 and 0x80 for 100.
TEST_F(Monitor, TemperatureLimitsArmTheirAlarm) {
  const struct {
    uint8_t Limit, High, Low;
    bool Armed;
  } kCases[] = {{127, 0x7F, 0x00, true}, {0, 0x7F, 0x7F, false}, {100, 0x64, 0x80, true}, {128, 0x7F, 0x7F, false}};
  for (const auto& test : kCases) {
    ASSERT_EQ(Set(MONITOR_SYSTEM1_LIMIT, test.Limit), EFI_SUCCESS);
    EXPECT_EQ(primary_.Registers[0x40], test.High);
    EXPECT_EQ(primary_.Registers[0x41], test.Low);
    EXPECT_EQ((primary_.Registers[0x0C] & 0x08) != 0, test.Armed);
  }
}

TEST_F(Monitor, EveryFanChannelKeepsItsOwnValue) {
  // The seed differs for each fan and channel, so a value that lands in another channel's
  // registers shows up as a mismatch. Odd seeds also set bit 15 of the slope, its sign.
  const auto pattern = [](size_t fan, size_t channel) {
    const auto seed = static_cast<uint8_t>(fan * FAN_CHANNEL_COUNT + channel);
    const auto slope = static_cast<uint16_t>(seed * 25 + 3);
    if (channel == FAN_MAIN_CHANNEL)
      return FAN_CHANNEL_VALUE{1, seed, 90, 200, slope, 5, static_cast<uint8_t>(fan + 5)};
    return FAN_CHANNEL_VALUE{0, seed, 0, static_cast<uint8_t>(~seed), static_cast<uint16_t>(slope | seed % 2 << 15)};
  };
  // Everything is written before anything is read back. Reading straight after each write would
  // miss a channel that overwrites an earlier one.
  for (const bool writing : {true, false}) {
    for (size_t fan = 0; fan < FAN_COUNT; ++fan) {
      for (size_t channel = 0; channel < FAN_CHANNEL_COUNT; ++channel) {
        const uint32_t item = kFanHeaders[fan].ChannelItem(channel);
        const uint64_t value = pattern(fan, channel).Pack();
        EXPECT_TRUE(writing ? Set(item, value) == EFI_SUCCESS : Get(item) == value) << item;
      }
    }
  }
  // The accesses have to close the controller's window again behind them.
  EXPECT_FALSE(controller_.WindowIsOpen());

  // The slope starts at bit 32 of the packed value: a sign in bit 15 and the magnitude 0x123. The
  // primary chip splits the magnitude: 0x123 >> 3 is 0x24, and the remaining 3 goes into the
  // lowest bits of the next register.
  Set(161, uint64_t{0x8123} << 32);
  EXPECT_EQ(primary_.Registers[0x211], 0x24);
  EXPECT_EQ(primary_.Registers[0x212], 0x8B);
  Set(206, uint64_t{0x8123} << 32);
  // The board controller keeps the slope in one 16-bit word with the sign moved to bit 11: 0x800 +
  // 0x123 = 0x923.
  EXPECT_EQ(LoadUnaligned<uint16_t>(&controller_.Ram[0x9B9]), 0x0923);
}

TEST_F(Monitor, FansFollowTheirCurves) {
  BootWith([](SENSOR_SETTINGS_DATA&) {});
  for (const auto& [temperature, cpuDuty, systemDuty] : {std::tuple{20, 66, 63}, {55, 169, 231}, {70, 255, 255}}) {
    // Only the processor's temperature changes, and the fans all follow it by default. The first
    // two have a curve of their own.
    chassis_.Temperatures[FAN_SOURCE_CPU] = temperature;
    for (size_t fan = 0; fan < FAN_COUNT; ++fan) {
      // The simulated fan turns at a fifth of its full speed at duty 0 and rises evenly to full
      // speed at 255.
      const double share = 0.2 + 0.8 * (fan < 2 ? cpuDuty : systemDuty) / 255;
      EXPECT_NEAR(*Get(kFanHeaders[fan].SpeedItem), chassis_.FullSpeeds[fan] * share, 15) << fan << " " << temperature;
    }
  }
}

TEST_F(Monitor, TheStoredSettingsReachTheChipsAndAreStampedOnce) {
  BootWith([](SENSOR_SETTINGS_DATA& settings) {
    // A view of the same record, so edits by offset and by field end up together in the variable
    // that is stored.
    const MutableByteView bytes = MutableBytesOf(settings);
    settings.Fans[0].Mode = FAN_MODE_MANUAL;
    settings.Fans[0].Points[0] = {35, 128, 9};
    settings.Fans[1].Mode = FAN_MODE_OFF;
    settings.Fans[5].Mode = FAN_MODE_FIXED;
    bytes[551] = 80;
    bytes[552] = 70;
    bytes[562] = bytes[566] = bytes[603] = 1;
  });
  // The first point of fan 0 arrives with its temperature and duty in separate registers; bytes
  // 551 and 552 set one temperature limit on each controller.
  EXPECT_EQ(primary_.Registers[0x210], 35);
  EXPECT_EQ(primary_.Registers[0x213], 128);
  EXPECT_EQ(primary_.Registers[0x40], 80);
  EXPECT_EQ(secondary_.Registers[0x44], 70);
  EXPECT_EQ(primary_.Registers[0x10], 0xFF);
  EXPECT_EQ(primary_.Registers[0x86], 0xFE);
  EXPECT_EQ(secondary_.Registers[0x12], 0xFE);
  EXPECT_EQ(Get(77), FAN_CHANNEL_VALUE{.Option = 2}.Pack());
  EXPECT_EQ(Get(179), (FAN_CHANNEL_VALUE{.Temperature = 30, .Duty = 111}.Pack()));
  EXPECT_EQ(controller_.Ram[0x9B8], 87);

  // The stored copy now carries the project code and its own size, neither of which the test
  // wrote.
  EXPECT_EQ(std::string_view(Stored()->ProjectCode, 8), "7TRVX040");
  EXPECT_EQ(+Stored()->Size, 619);

  // An unstamped default record replaces the variable, and the limit register is wiped. Applying
  // again brings back 80, the limit from start-up, so the driver works from the settings that it
  // already holds. The size of 0 shows that the new variable was not stamped.
  Store(BytesOf(DefaultSensorSettings()));
  primary_.Registers[0x40] = 0;
  EXPECT_EQ(machine_.Tune().Monitor.ApplySensorVariable(&machine_.Tune()), EFI_SUCCESS);
  EXPECT_EQ(primary_.Registers[0x40], 80);
  EXPECT_EQ(+Stored()->Size, 0);
}

// The operating system may write the fan settings. A manual curve that the editor could not have made, here one that
// keeps the processor's fans standing up to 255 degrees, counts as the default curve at every later start, while one
// that it could have made is followed. A sensor that the page does not offer counts as the processor's.
TEST_F(Monitor, ACurveFromTheOperatingSystemReachesTheFansOnlyWhenTheEditorCouldHaveMadeIt) {
  SENSOR_SETTINGS_DATA settings = DefaultSensorSettings();
  for (const size_t fan : {0, 1}) {
    FAN_SETTINGS_BLOCK& block = settings.Fans[fan];
    block.Mode = FAN_MODE_MANUAL;
    block.FirstTemperature = block.FullSpeedTemperature = 255;
    block.FirstDuty = 0;
    for (FAN_POINT_SETTING& point : block.Points) point = {255, 0, 0};
  }
  // Fan 2 gets a curve that the editor could have made, as the counterpart that has to come
  // through unchanged.
  settings.Fans[2].Mode = FAN_MODE_MANUAL;
  settings.Fans[2].Points[0] = {35, 128, 9};
  settings.Fans[3].Source = 0x0F;  // no sensor that the page offers
  // From here on the write goes through the runtime services as an operating system would make it,
  // after boot services have ended and addresses have been remapped.
  ASSERT_EQ(machine_.ExitBootServices(), Outcome::Returned);
  ASSERT_EQ(machine_.SetVirtualAddressMap(), Outcome::Returned);
  ASSERT_EQ(machine_.Call([&] {
    return gRT->SetVariable(kSensorSettingsVariableName, &gSensorSettingsVariableGuid, VARIABLE_NV_BS_RT,
                            sizeof settings, &settings);
  }),
            EFI_SUCCESS);

  // The second start shows that the first one left nothing behind that would let the curve in
  // later.
  for (int boot = 0; boot < 2; ++boot) {
    machine_.PowerCycle();
    for (const uint8_t temperature : {42, 80, 120}) {
      chassis_.Temperatures[FAN_SOURCE_CPU] = temperature;
      for (const size_t fan : {0, 1}) EXPECT_GT(*Get(kFanHeaders[fan].SpeedItem), 0U) << fan << " " << +temperature;
    }
    // The expected value is built from untouched defaults, so the main channel has to match the
    // default curve completely; a fan that merely turns is not enough.
    EXPECT_EQ(Get(kFanHeaders[0].MainItem), BuildFanChannelValue(DefaultSensorSettings(), 0, FAN_MAIN_CHANNEL).Pack());
    EXPECT_EQ(FAN_CHANNEL_VALUE::Unpack(*Get(kFanHeaders[3].MainItem)).Source, FAN_SOURCE_CPU);
    EXPECT_EQ(Get(kFanHeaders[2].FirstPointItem),
              (FAN_CHANNEL_VALUE{.Temperature = 35, .Duty = 128, .Slope = 9}.Pack()));
  }
}

TEST_F(Monitor, AShortVariableIsNeitherAppliedNorStamped) {
  // One byte short of the full 619. The fill of 50 would show up as a limit of 50 if the variable
  // were applied, and a stamp would break the even fill.
  const std::vector<uint8_t> bytes(618, 50);
  Store(ByteView(bytes));
  machine_.PowerCycle();
  EXPECT_EQ(primary_.Registers[0x40], 0);
  EXPECT_TRUE(IsFilledWith(ReadVariableBytes(kSensorSettingsVariableName, gSensorSettingsVariableGuid)->Bytes(), 50));
}

TEST_F(Monitor, PowerModesDriveOrReleaseTheHeadersPin) {
  BootWith([](SENSOR_SETTINGS_DATA& settings) {
    MutableBytesOf(settings)[573] = FAN_POWER_AUTO;
    MutableBytesOf(settings)[574] = FAN_POWER_VOLTAGE;
  });
  const GpioBlock& pins = machine_.Chip<GpioBlock>();
  // Among the low eight pins only bit 0 of the direction and bit 7 of the output are clear.
  EXPECT_EQ(pins.Direction & 0xFF, 0xFEU);
  EXPECT_EQ(pins.Output & 0xFF, 0x7FU);
}

TEST_F(Monitor, TheProcessorsOffsetIsTakenBackBeforeTheBoot) {
  // 0xF8 is -8 as a signed byte. It has to be gone by the time the boot starts.
  EXPECT_EQ(primary_.Registers[0x59], 0xF8);
  EXPECT_EQ(primary_.Registers[0x9E], 0xF3);
  EXPECT_EQ(primary_.Registers[0x51], 0x1A);
  machine_.ReadyToBoot();
  EXPECT_EQ(primary_.Registers[0x59], 0);
  EXPECT_EQ(primary_.Registers[0x5C], 0x05);
}

TEST_F(Monitor, AnotherBoardsTableReachesTheRest) {
  using enum MonitorChip;
  // Item 1 stands in the table three times, and the first record that fits the board is used.
  // Detect turns down the first and the revision rule the second, which leaves the fixed value of
  // 1.2 V.
  static constexpr MONITOR_ITEM_RECORD kItems[] = {
      {1, {kPrimaryEc, MONITOR_KIND_VOLTAGE, 0}, {.Detect = [](const TuneDriver&) { return false; }}},
      {1, {kPrimaryEc, MONITOR_KIND_VOLTAGE, 0, 0, {RevisionRule::kAtLeast, 1}}},
      {1, {kFixed, MONITOR_KIND_VOLTAGE, 0}},
      {2, {kSecondaryEc, MONITOR_KIND_COMPUTED, 0}, {.Scale = [](uint32_t zero) { return zero + 7; }}},
      {3, {kPrimaryEc, MONITOR_KIND_VOLTAGE_LIMIT, 1}},
      {4, {kSecondaryEc, MONITOR_KIND_FAN_SPEED, 5}},
  };
  ASSERT_EQ(Use(kItems), EFI_SUCCESS);
  EXPECT_EQ(Get(1, 100000), 120000U);
  // A computed item has no register behind it: its Scale function is called with 0 and gives 7.
  EXPECT_EQ(Get(2), 7U);
  EXPECT_EQ(Set(3, 0x1020), EFI_SUCCESS);
  EXPECT_EQ(LoadUnaligned<uint16_t>(&primary_.Registers[0x32]), 0x1020);
  EXPECT_EQ(machine_.Chip<PrimarySuperIo>().Config(7, 0xF1) & 0x42, 0x42);
  // This byte is the high half of the speed, so 4 reads as 4 * 256 = 1024.
  controller_.Ram[0xC15] = 4;
  EXPECT_EQ(Get(4), 1024U);

  static constexpr MONITOR_ITEM_RECORD kStatus[] = {{1, {kPrimaryEc, MONITOR_KIND_LIMIT_STATUS, 1}}};
  // Swapped in without Init, so that the status is read while the monitor from the previous table
  // is still running.
  DriverOf(&machine_.Tune()).Sensors.Items = kStatus;
  EXPECT_EQ(Get(1, 0), kAboveHighLimit);
  // A table with nothing but a limit status cannot start the monitor, and after the failed start
  // even the item that has just answered is refused.
  EXPECT_EQ(Use(kStatus), EFI_UNSUPPORTED);
  EXPECT_FALSE(Get(1));
}

}  // namespace
