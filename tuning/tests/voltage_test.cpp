// Voltages, from "Setup" and the protocol down to the chips' registers.
#include <cstring>
#include <deque>

#include "lib/hardware.h"
#include "platform/board/dimm_pmics.h"
#include "platform/board/gpio_block.h"
#include "platform/board/i2c_master.h"
#include "platform/board/rail_controllers.h"
#include "platform/board/smbus_controller.h"
#include "platform/board/super_io_chip.h"
#include "platform/board/voltage_regulator.h"
#include "record/pcd_tokens.h"
#include "tuning/driver.h"
#include "tuning/guard/boot_failure.h"
#include "tuning/tests/tuning_machine.h"
#include "tuning/voltage/backends/backend.h"

namespace {

constexpr uint32_t kZero = TUNE_VALUE_ZERO_OFFSET;

// Stands in front of a device on its bus, as a bad contact or a noisy line would, and once armed answers some reads of
// a run of its registers with a value of its own.
class GlitchInFront final : public BusDevice {
 public:
  GlitchInFront(SerialBus& bus, BusDevice& device, uint8_t first, uint8_t last)
      : BusDevice(device.Address()), device_(device), first_(first), last_(last) {
    device.Present = false;  // the bus now reaches it only through this one
    bus.Attach(*this);
  }

  // Of the reads of the run from now on, `skip` pass, and the `count` after them answer `value`.
  void Arm(uint32_t skip, uint32_t count, uint8_t value = 0xFF) {
    skip_ = skip;
    count_ = count;
    value_ = value;
  }

  uint8_t ReadRegister(uint8_t index) override {
    if (index < first_ || index > last_) return device_.ReadRegister(index);
    if (skip_ > 0) {
      --skip_;
    } else if (count_ > 0) {
      --count_;
      return value_;
    }
    return device_.ReadRegister(index);
  }

  void WriteRegister(uint8_t index, uint8_t value) override {
    if (index >= first_ && index <= last_) Written.push_back(value);
    device_.WriteRegister(index, value);
  }

  std::vector<uint8_t> Written;  // to the run

 private:
  BusDevice& device_;
  uint8_t first_;
  uint8_t last_;
  uint32_t skip_ = 0;
  uint32_t count_ = 0;
  uint8_t value_ = 0;
};

class Voltage : public testing::Test {
 protected:
  uint8_t Rail(uint8_t device, uint8_t index) {
    return machine_.Chip<RailControllers>().Device(device).Registers[index];
  }
  DimmPmic& Pmic(size_t slot) { return machine_.Chip<DimmPmics>().Slot(slot); }
  VoltageRegulator& Regulator() { return machine_.Chip<VoltageRegulator>(); }
  OcStore& Oc() { return DriverOf(&machine_.Tune()).Oc; }

  static void RaiseTwoRails(SETUP_DATA& setup) {
    setup.Cpu1V8 = 17;
    setup.DimmVdd[0] = 92;
  }

  GlitchInFront& GlitchInFrontOf(BusDevice& device, SerialBus& bus, uint8_t first, uint8_t last) {
    return glitches_.emplace_back(bus, device, first, last);
  }

  std::deque<GlitchInFront> glitches_;  // outlive the machine, whose buses point at them
  TuningMachine machine_;
};

TEST_F(Voltage, TheBootAppliesStoredSettingsAndAutomaticMemoryRailsFollow) {
  machine_.BootWithSetup(RaiseTwoRails);
  EXPECT_EQ(Rail(0x2A, 2), 0x05);
  for (size_t slot = 0; slot < 4; ++slot) {
    EXPECT_EQ(Pmic(slot).Registers[0x21], 0xDC);
    EXPECT_EQ(Pmic(slot).Registers[0x25], 0xDC);
    EXPECT_EQ(Pmic(slot).Registers[0x27], 0x78);
  }
}

TEST_F(Voltage, AfterThreeUnfinishedStartsStoredSettingsAreIgnored) {
  machine_.StoreSetup(RaiseTwoRails);
  const TUNE_GUARD_REQUEST start{TUNE_GUARD_START_COUNTER, 0};
  for (int i = 0; i < 3; ++i) machine_.Tune().Guard.Start(&machine_.Tune(), &start);
  machine_.PowerCycle();
  EXPECT_EQ(Rail(0x2A, 2), 0x00);
  EXPECT_EQ(machine_.Tune().Guard.Failed(&machine_.Tune()), EFI_TIMEOUT);
  EXPECT_EQ(machine_.Tune().Guard.NotePending(&machine_.Tune()), EFI_TIMEOUT);
}

TEST_F(Voltage, TheApplyModePicksTheItems) {
  machine_.StoreSetup(RaiseTwoRails);
  for (const TUNE_APPLY_MODE mode : {TUNE_APPLY_NOTHING, TUNE_APPLY_MEMORY_IO}) {
    EXPECT_EQ(machine_.ApplyVoltages(mode), EFI_SUCCESS);
    EXPECT_EQ(Rail(0x2A, 2), 0x00);
  }
  machine_.ApplyVoltages(TUNE_APPLY_BOARD_RAILS);
  EXPECT_EQ(Rail(0x2A, 2), 0x05);
  EXPECT_EQ(Pmic(0).VddMillivolts(), 1100U);
}

TEST_F(Voltage, AutomaticMemoryRailsTakeTheProfileOrPresetAndSurviveEmptyOnes) {
  machine_.StoreSetup([](SETUP_DATA&) {});
  const struct {
    TUNE_OC_SELECTIONS Selections;
    uint32_t Millivolts;
  } kCases[] = {
      {{2, 0, 0, 0, {}}, 1400}, {{0, 1, 0, 0, {}}, 1350}, {{0, 0, 0, 1, {}}, 1100},
      {{1, 0, 0, 1, {}}, 1350}, {{5, 0, 0, 1, {}}, 1100}, {{6, 0, 0, 0, {}}, 1100},
  };
  for (const auto& [selections, millivolts] : kCases) {
    Oc().Selections = selections;
    EXPECT_EQ(machine_.ApplyVoltages(), EFI_SUCCESS);
    EXPECT_EQ(Pmic(3).VddMillivolts(), millivolts);
  }
}

TEST_F(Voltage, WildValuesStayInsideTheMap) {
  machine_.StoreSetup([](SETUP_DATA& setup) { std::memset(&setup, 0xEE, sizeof setup); });
  Oc().Memory.ProfileVdd[0].Value = UINT32_MAX;
  EXPECT_EQ(machine_.ApplyVoltages(), EFI_SUCCESS);
  EXPECT_EQ(Rail(0x2A, 2), 0x00);
  EXPECT_EQ(Pmic(0).VddMillivolts(), 1650U);
  EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_CHIPSET_CORE, UINT32_MAX), 121000U);
  EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_CHIPSET_CORE, 0), 81000U);
  EXPECT_EQ(Rail(0x20, 2), 0x8C);
  EXPECT_FALSE(machine_.SetVoltage(TUNE_VOLTAGE_REFERENCE_A, 100000));
  EXPECT_FALSE(machine_.Voltage(static_cast<TUNE_VOLTAGE_ID>(UINT32_MAX)));
}

TEST_F(Voltage, ARailRampsAndIsLeftAloneOnceThere) {
  const RailController& device = machine_.Chip<RailControllers>().Device(0x26);
  EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_CHIPSET_STANDBY, 119500), 120000U);
  EXPECT_EQ(device.Writes, 3U);
  machine_.SetVoltage(TUNE_VOLTAGE_CHIPSET_STANDBY, 120000);
  EXPECT_EQ(device.Writes, 3U);
}

TEST(VoltageRamp, EveryRampOfEveryItemClosesInWithoutPassingItsTarget) {
  for (const TUNE_VOLTAGE_ITEM& item : kVoltageBoard.Items) {
    const ValueMap map(item.Variants.back().Segments);
    for (uint32_t from = 0; from < map.Count(); ++from) {
      ASSERT_EQ(map.PositionOfCode(map.CodeAt(from)), from) << "item " << item.Id;
      for (uint32_t to = 0; to < map.Count(); ++to) {
        const uint32_t next = map.RampStep(from, to);
        ASSERT_TRUE(from < to ? from < next && next <= to : to == next || (to < next && next < from))
            << "item " << item.Id << " from " << from << " to " << to;
      }
    }
  }
}

TEST_F(Voltage, DirectWritesAreLeftToTheBoardControllerAndMemoryIoIsNeverWritten) {
  machine_.Tune().ModifyStatus(&machine_.Tune(), UINT32_MAX, TUNE_STATUS_DIRECT);
  machine_.SetVoltage(TUNE_VOLTAGE_CPU_STANDBY, 90000);
  machine_.SetVoltage(TUNE_VOLTAGE_CPU_STANDBY, 70000);
  EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_MEMORY_IO, 130000), 110000U);
  EXPECT_EQ(machine_.Chip<RailControllers>().Device(0x2A).Writes, 0U);
  ASSERT_EQ(+Oc().BoardRecords.Count, 1);
  EXPECT_EQ(Oc().BoardRecords.Records[0].Register, 3);
  EXPECT_EQ(Oc().BoardRecords.Records[0].Value, 0x85);
}

TEST_F(Voltage, EachKindOfPmicReachesItsHighRangeAndLeavesIt) {
  const struct {
    DimmPmic::Kind Kind;
    uint32_t Millivolts;
  } kCases[] = {{DimmPmic::kVendorBits, 1600},
                {DimmPmic::kOffset, 1600},
                {DimmPmic::kDoubled, 1600},
                {DimmPmic::kStandard, 1435}};
  for (const auto& [kind, millivolts] : kCases) {
    Pmic(0).Fit(kind);
    Pmic(0).Registers[0x21] |= 1;
    EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_DIMM_VDD, 160000), millivolts * 100);
    EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_DIMM_VDDQ, 150000), std::min(millivolts, 1500U) * 100);
    EXPECT_EQ(Pmic(0).VddMillivolts(), millivolts);
    machine_.SetVoltage(TUNE_VOLTAGE_DIMM_VDD, 120000);
    EXPECT_EQ(Pmic(0).VddMillivolts(), 1200U);
    EXPECT_EQ(Pmic(0).VddqMillivolts(), std::min(millivolts, 1500U));
    EXPECT_EQ(Pmic(0).Registers[0x21] & 1, 1);
  }
}

TEST_F(Voltage, EnteringTheHighRangeDoesNotOvershoot) {
  for (const DimmPmic::Kind kind : {DimmPmic::kVendorBits, DimmPmic::kOffset, DimmPmic::kDoubled}) {
    Pmic(0).Fit(kind);
    machine_.SetVoltage(TUNE_VOLTAGE_DIMM_VDD, 143500);
    EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_DIMM_VDD, 162000), 162000U);
    EXPECT_EQ(Pmic(0).PeakMillivolts, 1620U) << int{kind};
  }
}

// The glitch falls on each identification that one setting makes, in turn: the item's reading, its write and its
// reading back each may identify the part.
TEST_F(Voltage, AnUnreadablePmicIdentityNeverLeavesAStandardCodeUnderItsRangeBits) {
  constexpr uint8_t kIdentity = 0x3B;
  constexpr uint8_t kIdentityEnd = 0x3D;
  constexpr uint32_t kIdentityReads = kIdentityEnd - kIdentity + 1;
  GlitchInFront& glitch = GlitchInFrontOf(Pmic(0), machine_.Chip<SmbusHost>().Bus, kIdentity, kIdentityEnd);
  for (const DimmPmic::Kind kind : {DimmPmic::kVendorBits, DimmPmic::kOffset, DimmPmic::kDoubled}) {
    for (uint32_t identification = 0; identification < 3; ++identification) {
      Pmic(0).Fit(kind);
      ASSERT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_DIMM_VDD, 150000), 150000U);
      Pmic(0).PeakMillivolts = 0;

      glitch.Arm(identification * kIdentityReads, kIdentityReads);
      const std::optional<uint32_t> answer = machine_.SetVoltage(TUNE_VOLTAGE_DIMM_VDD, 130000);
      const uint32_t millivolts = Pmic(0).VddMillivolts();
      EXPECT_LE(Pmic(0).PeakMillivolts, 1500U) << int{kind} << " at " << identification;
      EXPECT_TRUE(millivolts == 1500 || millivolts == 1300) << millivolts << " for " << int{kind};
      if (answer) EXPECT_EQ(*answer, millivolts * 100) << "the answer is what the rail holds";

      glitch.Arm(0, 0);
      EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_DIMM_VDD, 130000), 130000U);
      EXPECT_EQ(Pmic(0).VddMillivolts(), 1300U);
    }
  }
}

// A device that answers one read with the bus's idle level, or with some other code that the rail's map does not
// hold, does not start a ramp from there.
TEST_F(Voltage, ARampNeverStartsFromACodeThatTheMapDoesNotHold) {
  const struct {
    uint8_t Device;
    uint8_t Register;
    TUNE_VOLTAGE_ID Item;
    uint32_t From;
    uint32_t To;
    uint8_t Answer;
  } kCases[] = {
      {0x26, 1, TUNE_VOLTAGE_CHIPSET_STANDBY, 110000, 112000, 0xFF},
      {0x26, 1, TUNE_VOLTAGE_CHIPSET_STANDBY, 110000, 112000, 0x9A},
      {0x2A, 3, TUNE_VOLTAGE_CPU_STANDBY, 90000, 92000, 0xFF},
  };
  RailControllers& devices = machine_.Chip<RailControllers>();
  GlitchInFront& onI2c = GlitchInFrontOf(devices.Device(0x26), machine_.Chip<BoardI2c>().Bus, 1, 3);
  GlitchInFront& onAsf = GlitchInFrontOf(devices.Device(0x2A), machine_.Chip<AsfController>().Bus, 1, 3);
  for (const auto& c : kCases) {
    const RailController& device = devices.Device(c.Device);
    GlitchInFront& glitch = c.Device == 0x2A ? onAsf : onI2c;
    ASSERT_EQ(machine_.SetVoltage(c.Item, c.From), c.From);
    const uint8_t before = device.Registers[c.Register];
    glitch.Written.clear();

    glitch.Arm(0, 1, c.Answer);
    EXPECT_FALSE(machine_.SetVoltage(c.Item, c.To)) << "refused";
    EXPECT_TRUE(glitch.Written.empty()) << "first write " << int{glitch.Written.at(0)};
    EXPECT_EQ(device.Registers[c.Register], before);

    EXPECT_EQ(machine_.SetVoltage(c.Item, c.To), c.To);
    EXPECT_EQ(glitch.Written.size(), 1U) << "one step from where the rail stands";
  }
}

TEST_F(Voltage, PmicsAreToldOfAFailedStartAndMayRuleTheHighRangeOut) {
  const auto startPmics = [&] { TunePmicBackend.Init(DriverOf(&machine_.Tune())); };
  Pmic(0).Fit(DimmPmic::kOffset);
  startPmics();
  EXPECT_EQ(Pmic(0).Registers[0x3E], 0);
  EXPECT_EQ(Oc().Cpu.PmicRangeLocked, 0);

  WriteBootFailureWord(0x20);
  Pmic(2).Registers[0x1D] = 0x04;
  Pmic(3).Present = false;
  startPmics();
  EXPECT_EQ(Pmic(0).Registers[0x3E], 1);
  EXPECT_EQ(Pmic(1).Registers[0x3E], 0);
  EXPECT_EQ(Oc().Cpu.PmicRangeLocked, 1) << "the last one that answers decides";
}

TEST_F(Voltage, AVoltageLimitedDieTakesOnlyLowerOffsetsAndAutoMeansNone) {
  Oc().Cpu.DieKind = 1;
  TuneVoltageInvalidateCaches(DriverOf(&machine_.Tune()));
  EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_CPU_OFFSET, kZero + 10000), kZero);
  EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_CPU_OFFSET, kZero - 500), kZero - 500);
  EXPECT_EQ(Regulator().Pages[3][0x08], 0xFF);
  machine_.StoreSetup([](SETUP_DATA&) {});
  machine_.ApplyVoltages();
  EXPECT_EQ(Regulator().Pages[3][0x08], 0);
}

TEST_F(Voltage, ThePmicPasswordsComeFromThePlatform) {
  Pmic(0).Fit(DimmPmic::kVendorBits);
  Pmic(0).Password = 0xE13B;
  EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_DIMM_VDD, 150000), 150000U);

  Pmic(0).Password = 0x3412;
  EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_DIMM_VDDQ, 150000), 100000U);
  const PMIC_PASSWORD passwords[] = {{0x12, 0x34}, PMIC_PASSWORD_END};
  ASSERT_EQ(PcdSetBytes(PCD_PMIC_PASSWORDS, BytesOf(passwords)), EFI_SUCCESS);
  EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_DIMM_VDDQ, 150000), 150000U);
}

TEST_F(Voltage, TheRegulatorTakesOffsetsAndLoadLinesButNoFixedVid) {
  machine_.BootWithSetup([](SETUP_DATA& setup) {
    setup.CpuVoltage = 82;
    setup.SocVoltageOffset = 78;
    setup.CpuLoadLine = 6;
  });
  EXPECT_EQ(Regulator().Pages[3][0x0B], 0);
  EXPECT_EQ(machine_.Voltage(TUNE_VOLTAGE_CPU), 90000U);
  EXPECT_EQ(Regulator().Pages[4][0x08], 0x10);
  EXPECT_EQ(Regulator().Pages[3][0x13], 0x82);
  EXPECT_EQ(Regulator().Page, 0);

  EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_CPU_OFFSET, kZero - 1000), kZero - 1000);
  machine_.SetVoltage(TUNE_VOLTAGE_CPU_LOAD_LINE, TUNE_VALUE_OPTION);
  EXPECT_EQ(Regulator().Pages[3][0x13], 0x0A);
}

TEST_F(Voltage, AnOverrideBlocksOffsetsUntilTheDefaultTakesItAway) {
  Regulator().Pages[3][0x0B] = 0x11;
  Regulator().Pages[3][0x0C] = 0x02;
  Regulator().Pages[3][0x0D] = 0x01;
  EXPECT_EQ(machine_.Voltage(TUNE_VOLTAGE_CPU), 153500U);
  EXPECT_FALSE(machine_.SetVoltage(TUNE_VOLTAGE_CPU_OFFSET, kZero + 1000));
  machine_.StoreSetup([](SETUP_DATA&) {});
  machine_.ApplyVoltages();
  EXPECT_EQ(Regulator().Pages[3][0x0B], 0);
}

TEST_F(Voltage, PinsAreClaimedAtStartAndThenDriven) {
  PrimarySuperIo& sio = machine_.Chip<PrimarySuperIo>();
  EXPECT_EQ(sio.Config(7, 0x2B) & 0x10, 0x10);
  EXPECT_EQ(sio.Config(7, 0x2D) & 0x40, 0x40);
  EXPECT_EQ(sio.Config(7, 0xD3), 0x08);

  EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_AUX_SWITCH, 0), 0U);
  EXPECT_EQ(sio.Drive(0x66), false);
  EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_AUX_SWITCH, 1), 1U);
  EXPECT_EQ(sio.Drive(0x66), true);
  machine_.SetVoltage(TUNE_VOLTAGE_AUX_LEVEL, 110000);
  EXPECT_EQ(sio.Drive(0x93), false);
  machine_.SetVoltage(TUNE_VOLTAGE_AUX_LEVEL, 100000);
  EXPECT_EQ(sio.Drive(0x93), std::nullopt);

  for (const uint32_t level : {0U, 1U}) {
    EXPECT_EQ(machine_.SetVoltage(TuneVoltageId(TUNE_VOLTAGE_GPIO_SWITCH, 1), level), level);
    EXPECT_EQ(machine_.Chip<GpioBlock>().Level(0x11), level != 0);
  }
}

TEST_F(Voltage, AFailingChipGivesAnErrorAndLeavesTheOthersWorking) {
  machine_.Chip<RailControllers>().Device(0x20).Present = false;
  machine_.Chip<RailControllers>().Device(0x26).RefusesWrites = true;
  Pmic(1).Present = false;
  Pmic(2).RefusesWrites = true;
  Regulator().Present = false;
  machine_.BootWithSetup(RaiseTwoRails);
  EXPECT_EQ(Rail(0x2A, 2), 0x05);
  EXPECT_EQ(Pmic(3).VddMillivolts(), 1350U);
  EXPECT_FALSE(machine_.Voltage(TUNE_VOLTAGE_CHIPSET_CORE));
  EXPECT_FALSE(machine_.Voltage(TUNE_VOLTAGE_CPU));
  EXPECT_FALSE(machine_.SetVoltage(TUNE_VOLTAGE_CHIPSET_STANDBY, 110000));
  EXPECT_FALSE(machine_.SetVoltage(TuneVoltageId(TUNE_VOLTAGE_DIMM_VDD, 2), 120000));
}

TEST_F(Voltage, AStuckControllerNeverHangsACall) {
  for (const auto fault : {SmbusController::kAbsent, SmbusController::kStuckBusy, SmbusController::kNeverDone}) {
    machine_.Chip<AsfController>().Fault = fault;
    EXPECT_FALSE(machine_.SetVoltage(TUNE_VOLTAGE_CPU_1V8, 190000));
  }
  machine_.Chip<BoardI2c>().Stuck = true;
  EXPECT_FALSE(machine_.SetVoltage(TUNE_VOLTAGE_CHIPSET_CORE, 110000));
  EXPECT_EQ(machine_.SetVoltage(TUNE_VOLTAGE_DIMM_VPP, 190000), 190000U);
}

}  // namespace
