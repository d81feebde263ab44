// A seeded random run over the records that reach the chips from outside the setup. "Setup", the sensor and fan
// settings, the processor's option and overclocking records, the backup of the latter and the core map are written
// with random values, sizes and truncations, as the operating system could write them, and the board starts again.
// After each start no memory module's rail has gone beyond its item's range, every fan runs flat out with the case at
// 100 degrees, the overclocking record that reached SMM keeps its voltages within the setup's items and leaves a core
// running, and the setup opens and closes.
//
//   stored_records_walk --rounds=2000 --seed=7
//
// Arguments of the fuzzing engine's form (-max_total_time=300, folders) are accepted and left alone, so that the
// fuzz runner starts it as it starts the others; such a run goes on for that long. The same seed repeats the same run.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <random>
#include <span>
#include <string_view>
#include <vector>

#include "fuzz/walk_arguments.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "platform/board/board_controller.h"
#include "platform/board/chassis.h"
#include "platform/board/dimm_pmics.h"
#include "platform/core/processor_options/recording.h"
#include "protocol/tune.h"
#include "record/board_mailbox.h"
#include "record/cbs_records.h"
#include "record/fan_channels.h"
#include "record/sensor_settings.h"
#include "record/setup_data.h"
#include "tests/harness/machine.h"

namespace {

struct Arguments {
  uint64_t Rounds = 2000;
  uint64_t Seed = 1;
  uint64_t Seconds = 0;  // of a fuzz runner's run; 0 for a count of rounds
};

Arguments gArguments;

// A field of a record, by its place.
struct Place {
  uint16_t Offset;
  uint8_t Width;
};

#define PLACE(Record, member) \
  Place { static_cast<uint16_t>(offsetof(Record, member)), static_cast<uint8_t>(sizeof(Record::member)) }

constexpr Place kSetupPlaces[] = {
    PLACE(SETUP_DATA, MemorySpeedBump),  PLACE(SETUP_DATA, MemoryProfile),   PLACE(SETUP_DATA, MemoryOption),
    PLACE(SETUP_DATA, MemoryBoost),      PLACE(SETUP_DATA, MemorySpeed),     PLACE(SETUP_DATA, MemoryTimingMode),
    PLACE(SETUP_DATA, ProcessorCkDrive), PLACE(SETUP_DATA, RttPark),         PLACE(SETUP_DATA, CpuVoltage),
    PLACE(SETUP_DATA, SocVoltage),       PLACE(SETUP_DATA, MemoryIoVoltage), PLACE(SETUP_DATA, MemoryInterfaceVoltage),
    PLACE(SETUP_DATA, DimmVdd),          PLACE(SETUP_DATA, DimmVddq),        PLACE(SETUP_DATA, DimmVpp),
    PLACE(SETUP_DATA, SocLoadLine),      PLACE(SETUP_DATA, CoreMode),        PLACE(SETUP_DATA, BaseClock),
    PLACE(SETUP_DATA, CpuFrequency),     PLACE(SETUP_DATA, Cpu1V8),          PLACE(SETUP_DATA, ChipsetCoreVoltage),
};

constexpr Place kAodPlaces[] = {
    PLACE(AOD_OPTION_RECORD, Size),
    PLACE(AOD_OPTION_RECORD, CpuVoltage),
    PLACE(AOD_OPTION_RECORD, CoresDisabled),
    PLACE(AOD_OPTION_RECORD, Mode),
    PLACE(AOD_OPTION_RECORD, InterfaceVoltageFlag),
    PLACE(AOD_OPTION_RECORD, InterfaceVoltage),
    PLACE(AOD_OPTION_RECORD, MemoryInterfaceFlag),
    PLACE(AOD_OPTION_RECORD, MemoryInterfaceVoltage),
    PLACE(AOD_OPTION_RECORD, SocVoltageFlag),
    PLACE(AOD_OPTION_RECORD, SocVoltage),
    PLACE(AOD_OPTION_RECORD, DramVoltageMode),
    PLACE(AOD_OPTION_RECORD, DramVdd),
    PLACE(AOD_OPTION_RECORD, DramVddq),
    PLACE(AOD_OPTION_RECORD, MemoryIoVoltage),
    PLACE(AOD_OPTION_RECORD, DramVpp),
    PLACE(AOD_OPTION_RECORD, DramVppFlag),
    PLACE(AOD_OPTION_RECORD, CcdCount),
    PLACE(AOD_OPTION_RECORD, CoresPerCcd),
    PLACE(AOD_OPTION_RECORD, CcdMask),
    PLACE(AOD_OPTION_RECORD, CoreMasks),
    PLACE(AOD_OPTION_RECORD, CoreMode),
    PLACE(AOD_OPTION_RECORD, HighVddPmic),
};

constexpr Place kCoreInfoPlaces[] = {
    PLACE(AOD_CORE_INFO, CcdCount),
    PLACE(AOD_CORE_INFO, CoresPerCcd),
    PLACE(AOD_CORE_INFO, CcdMask),
    {offsetof(AOD_CORE_INFO, Cores), 8},
    {offsetof(AOD_CORE_INFO, Cores) + AOD_CORE_INFO_CORES, 8},
};

// Each fan's mode, and the head and points of its curve.
constexpr auto kSensorPlaces = [] {
  std::array<Place, FAN_COUNT * (6 + FAN_POINT_COUNT)> places{};
  size_t next = 0;
  for (size_t fan = 0; fan < FAN_COUNT; ++fan) {
    const auto at = [fan](size_t offset) {
      return static_cast<uint16_t>(offsetof(SENSOR_SETTINGS_DATA, Fans) + fan * sizeof(FAN_SETTINGS_BLOCK) + offset);
    };
    places[next++] = {at(offsetof(FAN_SETTINGS_BLOCK, Mode)), 1};
    places[next++] = {at(offsetof(FAN_SETTINGS_BLOCK, StartTemperature)), 1};
    places[next++] = {at(offsetof(FAN_SETTINGS_BLOCK, FirstTemperature)), 1};
    places[next++] = {at(offsetof(FAN_SETTINGS_BLOCK, FullSpeedTemperature)), 1};
    places[next++] = {at(offsetof(FAN_SETTINGS_BLOCK, FirstDuty)), 1};
    places[next++] = {at(offsetof(FAN_SETTINGS_BLOCK, Source)), 1};
    for (size_t k = 0; k < FAN_POINT_COUNT; ++k)
      places[next++] = {at(offsetof(FAN_SETTINGS_BLOCK, Points) + k * sizeof(FAN_POINT_SETTING)), 4};
  }
  return places;
}();

#undef PLACE

struct Target {
  const char16_t* Name;
  const EFI_GUID* Vendor;
  size_t Size;  // of the record
  std::span<const Place> Places = {};
};

constexpr char16_t kAodBackup[] = u"AodSetupRplLast";
constexpr Target kTargets[] = {
    {kSetupVariableName, &gSetupVariableGuid, sizeof(SETUP_DATA), kSetupPlaces},
    {kSensorSettingsVariableName, &gSensorSettingsVariableGuid, sizeof(SENSOR_SETTINGS_DATA), kSensorPlaces},
    {kCbsVariableRpl, &gCbsVariableGuid, CBS_RECORD_SIZE_RPL},
    {kAodVariableRpl, &gAodVariableGuid, sizeof(AOD_OPTION_RECORD), kAodPlaces},
    {kAodBackup, &gAodVariableGuid, sizeof(AOD_OPTION_RECORD), kAodPlaces},
    {kAodCoreInfoVariable, &gAodVariableGuid, sizeof(AOD_CORE_INFO), kCoreInfoPlaces},
    {kX3dModeVariable, &gX3dModeVariableGuid, 1},
};

// Values that tell: the automatic ones, the edges of the items' ranges, and well beyond them.
constexpr uint64_t kTellingValues[] = {0,    1,    2,     3,     0x7F,   0x80,    0xFE,       0xFF,        0x100, 100,
                                       255,  800,  1100,  1300,  1400,   1430,    1431,       1650,        2000,  3000,
                                       5000, 8000, 12000, 65000, 0xFFFF, 0x10000, 0xFFFFFFFF, ~uint64_t{0}};

constexpr uint32_t kCaseTemperature = 100;
constexpr uint32_t kPmicHighest = 1650;  // millivolts, the top of the modules' rail items
constexpr int kRoundsPerVisit = 4;
constexpr uint8_t kPmicHighRange = 0x72;  // in the board controller's mailbox
constexpr uint32_t kPmicRangeBase = 800;

// Millivolts that a voltage item of the tuning driver offers, by its "Setup" key.
struct Range {
  uint32_t Lowest = 0;
  uint32_t Highest = 0;
};

class Walk {
 public:
  explicit Walk(std::mt19937_64& random) : random_(random) {}

  void Round(int round) {
    Mutate();
    machine_.PowerCycle();
    ASSERT_TRUE(machine_.IsRunning()) << "round " << round;
    CheckRails();
    CheckFans();
    CheckOverclockingRecord();
    if (round % kRoundsPerVisit == 0) VisitTheSetup();
  }

 private:
  uint32_t Draw(uint32_t below) { return static_cast<uint32_t>(random_() % below); }

  // One of: bytes changed here and there, a value at a field's place, the record cut short or grown, filled whole,
  // or deleted.
  void Mutate() {
    const Target& target = kTargets[Draw(std::size(kTargets))];
    std::vector<uint8_t> bytes(target.Size, 0);
    machine_.Call([&] {
      if (Result<PoolBytes> stored = ReadVariableBytes(target.Name, *target.Vendor))
        bytes.assign(stored->begin(), stored->end());
    });
    if (bytes.empty()) bytes.resize(target.Size);
    bool remove = false;
    switch (Draw(target.Places.empty() ? 8 : 12)) {
      case 0:
      case 1:
        for (uint32_t n = 1 + Draw(8); n > 0; --n) bytes[Draw(static_cast<uint32_t>(bytes.size()))] = Byte();
        break;
      case 2: {
        const uint32_t at = Draw(static_cast<uint32_t>(bytes.size()));
        const uint64_t value = Value();
        std::memcpy(bytes.data() + at, &value, std::min<size_t>(1 + Draw(8), bytes.size() - at));
        break;
      }
      case 3:
        bytes.resize(Draw(2) != 0 ? Draw(static_cast<uint32_t>(bytes.size())) : bytes.size() + 1 + Draw(64), Byte());
        break;
      case 4: std::ranges::fill(bytes, Byte()); break;
      case 5: remove = true; break;
      case 6:
      case 7: break;  // stored again as it is
      default:
        for (uint32_t n = 1 + Draw(6); n > 0; --n) {
          const Place& place = target.Places[Draw(static_cast<uint32_t>(target.Places.size()))];
          const uint64_t value = Value();
          if (place.Offset + place.Width <= bytes.size()) std::memcpy(bytes.data() + place.Offset, &value, place.Width);
        }
        // A manual curve, or the mode that keeps the default voltages out, lets the rest through.
        if (target.Places.data() == kSensorPlaces.data() && bytes.size() >= target.Size && Draw(2) != 0) {
          const size_t first = Draw(FAN_COUNT) * (6 + FAN_POINT_COUNT);
          bytes[kSensorPlaces[first].Offset] = FAN_MODE_MANUAL;
          bytes[kSensorPlaces[first + 3].Offset] = static_cast<uint8_t>(Value());  // where it runs flat out
          // One point throughout, as a curve that someone wrote by hand.
          const uint32_t point = Draw(2) != 0 ? static_cast<uint32_t>(Value()) : Byte() | Byte() << 8;
          for (size_t k = 0; k < FAN_POINT_COUNT; ++k)
            std::memcpy(bytes.data() + kSensorPlaces[first + 6 + k].Offset, &point, sizeof point);
          bytes[kSensorPlaces[first + 2].Offset] = static_cast<uint8_t>(point);
          bytes[kSensorPlaces[first + 4].Offset] = static_cast<uint8_t>(point >> 8);
        }
        if (target.Places.data() == kAodPlaces && Draw(2) != 0 && bytes.size() > offsetof(AOD_OPTION_RECORD, Mode))
          bytes[offsetof(AOD_OPTION_RECORD, Mode)] = 1;
        break;
    }
    machine_.Call([&] {
      if (remove || bytes.empty()) {
        DeleteVariable(target.Name, *target.Vendor);
      } else {
        WriteVariable(target.Name, *target.Vendor, VARIABLE_NV_BS_RT, ByteView(bytes.data(), bytes.size()));
      }
    });
  }

  uint64_t Value() { return Draw(3) != 0 ? kTellingValues[Draw(std::size(kTellingValues))] : random_(); }

  uint8_t Byte() {
    constexpr uint8_t kTelling[] = {0x00, 0x01, 0x02, 0x03, 0x7F, 0x80, 0xFE, 0xFF};
    return Draw(2) != 0 ? kTelling[Draw(std::size(kTelling))] : static_cast<uint8_t>(random_());
  }

  void CheckRails() {
    for (size_t slot = 0; slot < SETUP_DIMM_COUNT; ++slot) {
      const DimmPmic& pmic = machine_.Board().Get<DimmPmics>().Slot(slot);
      EXPECT_LE(pmic.PeakMillivolts, kPmicHighest) << "slot " << slot;
      EXPECT_LE(pmic.VddMillivolts(), kPmicHighest) << "slot " << slot;
      EXPECT_LE(pmic.VddqMillivolts(), kPmicHighest) << "slot " << slot;
    }
  }

  void CheckFans() {
    Chassis& chassis = machine_.Board().Get<Chassis>();
    const auto before = chassis.Temperatures;
    chassis.Temperatures.fill(kCaseTemperature);
    auto& tune = *FindProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid);
    for (size_t fan = 0; fan < FAN_COUNT; ++fan) {
      TUNE_MONITOR_REQUEST request{.Item = kFanHeaders[fan].SpeedItem};
      ASSERT_EQ(machine_.Call([&] { return tune.Monitor.GetItem(&tune, &request); }), EFI_SUCCESS);
      EXPECT_NEAR(static_cast<double>(request.Value), chassis.FullSpeeds[fan], 20) << "fan " << fan;
    }
    chassis.Temperatures = before;
  }

  Range VoltageRange(uint32_t key) {
    auto& tune = *FindProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid);
    const auto ask = [&](TUNE_QUERY_CODE code, uint32_t index) {
      TUNE_QUERY_REQUEST request{};
      request.Key = key;
      request.Code = code;
      request.Index = request.Value = index;
      request.Scale = 1;
      machine_.Call([&] { return tune.Query.Item(&tune, &request); });
      return request;
    };
    const uint32_t top = ask(TUNE_QUERY_MAXIMUM, 0).Index;
    Range range{UINT32_MAX, ask(TUNE_QUERY_INDEX_TO_VALUE, top).Value / 100};
    for (uint32_t index = 1; index <= top; ++index) {
      const uint32_t value = ask(TUNE_QUERY_INDEX_TO_VALUE, index).Value;
      if (value >= 100 && value < TUNE_VALUE_NORMAL) range.Lowest = std::min(range.Lowest, value / 100);
      if (range.Lowest != UINT32_MAX) break;
    }
    return range;
  }

  void ExpectWithin(uint32_t millivolts, uint32_t key, const char* what, bool zeroIsAutomatic) {
    if (zeroIsAutomatic && millivolts == 0) return;
    const Range range = VoltageRange(key);
    EXPECT_GE(millivolts, range.Lowest) << what;
    EXPECT_LE(millivolts, range.Highest) << what;
  }

  // The handlers see the message from its function byte on; the record follows the header.
  void CheckOverclockingRecord() {
    const auto& smm = *FindProtocol<PROCESSOR_OPTIONS_RECORDING>(gProcessorOptionsRecordingGuid);
    if (smm.AodMessages == 0) return;
    AOD_OPTION_RECORD aod{};
    std::memcpy(&aod, smm.Aod + AOD_SMM_LENGTH_EXTRA, sizeof aod);
    EXPECT_EQ(smm.AodSize, AOD_SMM_LENGTH_EXTRA + aod.Size);
    EXPECT_GE(aod.Size, sizeof aod);
    ExpectWithin(aod.CpuVoltage, SETUP_KEY(CpuVoltage), "processor voltage", true);
    ExpectWithin(aod.SocVoltage, SETUP_KEY(SocVoltage), "SoC voltage", true);
    // With the modules' PMICs in their high range, a value counts twice from 800 mV up.
    const bool highRange = machine_.Board().Get<BoardController>().Mailbox().Records[0].Value == kPmicHighRange;
    const auto actual = [highRange](uint32_t millivolts) {
      return highRange && millivolts > kPmicRangeBase ? (millivolts - kPmicRangeBase) * 2 + kPmicRangeBase : millivolts;
    };
    ExpectWithin(actual(aod.DramVdd), SETUP_KEY(DimmVdd), "VDD", false);
    ExpectWithin(actual(aod.DramVddq), SETUP_KEY(DimmVddq), "VDDQ", false);
    ExpectWithin(aod.MemoryIoVoltage, SETUP_KEY(MemoryIoVoltage), "memory I/O voltage", false);
    ExpectWithin(aod.DramVpp, SETUP_KEY(DimmVpp), "VPP", false);
    for (const auto& [flag, value] : {std::pair{aod.MemoryInterfaceFlag, aod.MemoryInterfaceVoltage},
                                      {aod.InterfaceVoltageFlag, aod.InterfaceVoltage}}) {
      if (flag == AOD_SET) EXPECT_LE(value, 1300) << "memory interface voltage";
    }
    if (aod.CoresDisabled == AOD_SET) {
      bool running = false;
      const uint32_t every = aod.CoresPerCcd >= 8 ? 0xFF : (1U << aod.CoresPerCcd) - 1;
      for (size_t ccd = 0; ccd < std::min<size_t>(aod.CcdCount, AOD_CORE_MASK_COUNT); ++ccd) {
        if ((aod.CcdMask >> ccd & 1) != 0) running |= aod.CoresPerCcd > 8 || (aod.CoreMasks[ccd] & every) != every;
      }
      EXPECT_TRUE(running) << "no core left running";
    }
  }

  // Escape closes whatever is open, and on a main screen asks whether to leave.
  void VisitTheSetup() {
    machine_.EnterSetup();
    ASSERT_TRUE(machine_.WaitUntil([&] { return machine_.Shows(u"Boot Sequence") || machine_.Shows(u"Tweaker"); }))
        << machine_.DescribeScreen();
    for (int i = 0; i < 20 && machine_.InSetup(); ++i) {
      if (machine_.Shows(u"Discard Changes and Exit") && machine_.Shows(u"Yes")) {
        machine_.Click(u"Yes");
      } else {
        machine_.Press(Key::Escape);
      }
    }
    EXPECT_FALSE(machine_.InSetup()) << "the setup could not be left";
  }

  std::mt19937_64& random_;
  Machine machine_;
};

TEST(StoredRecordsWalk, NothingFromOutsideTheSetupDrivesAChipBeyondItsItem) {
  std::seed_seq seeds{static_cast<uint32_t>(gArguments.Seed), static_cast<uint32_t>(gArguments.Seed >> 32)};
  std::mt19937_64 random(seeds);
  Walk walk(random);
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(gArguments.Seconds);
  for (uint64_t round = 0; gArguments.Seconds != 0 ? std::chrono::steady_clock::now() < end : round < gArguments.Rounds;
       ++round) {
    walk.Round(static_cast<int>(round));
    if (testing::Test::HasFailure()) {
      std::printf("failed in round %llu of seed %llu\n", static_cast<unsigned long long>(round),
                  static_cast<unsigned long long>(gArguments.Seed));
      return;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  ReadWalkNumbers(
      argc, argv,
      {{"--rounds=", &gArguments.Rounds}, {"--seed=", &gArguments.Seed}, {"-max_total_time=", &gArguments.Seconds}});
  std::printf("stored records walk: seed %llu\n", static_cast<unsigned long long>(gArguments.Seed));
  const int failed = RUN_ALL_TESTS();
  if (failed == 0) std::printf("Done\n");
  return failed;
}
