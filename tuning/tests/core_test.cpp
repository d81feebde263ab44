// Start-up of the driver, and queries by "Setup" offset.
#include <string_view>
#include <vector>

#include "lib/hardware.h"
#include "lib/hob.h"
#include "record/tune_hob.h"
#include "tuning/tests/tuning_machine.h"

namespace {

// Negative offsets travel in an unsigned value that is biased by this constant, so kZero - 30000
// means -30000.
constexpr uint32_t kZero = TUNE_VALUE_ZERO_OFFSET;

TEST(TuningStart, EveryPartComesUp) {
  const TuningMachine machine;
  // The six lowest status bits are all set.
  EXPECT_EQ(machine.Tune().GetStatus(&machine.Tune()), 0x3FU);
  EXPECT_EQ(machine.Tune().GetStatus2(&machine.Tune()), 8U);
  for (const EFI_GUID& marker : {gTuneQueryReadyGuid, gTuneOcDataReadyGuid, gTuneVoltageReadyGuid, gTuneGuardReadyGuid,
                                 gTuneClockReadyGuid, gTuneMonitorReadyGuid}) {
    EXPECT_TRUE(IsProtocolInstalled(marker));
  }
}

TEST(TuningStart, TheStateGoesBackIntoTheHob) {
  TuningMachine machine;
  // Index 1 is 10000, so index 251 is 10000 + 250 = 10250. The test reads the HOB and not the
  // driver, which shows that the state was written back.
  machine.BootWithSetup([](SETUP_DATA& setup) { setup.BaseClock = 251; });
  const TUNE_STATE_HOB& state = **FindGuidHobAs<TUNE_STATE_HOB>(gTuneStateHobGuid);
  EXPECT_EQ(+state.Clock.EffectiveClock, 10250U);
  EXPECT_EQ(+state.Clock.ReadoutScale, 100U);
  EXPECT_EQ(+state.VoltageFlags, 0x20U);
}

// The module still reports success without its HOBs, so the protocol can be found, but only the
// primary bit is set. Queries, voltages and the guard then refuse by status. The guard says
// unsupported here, which callers must keep apart from the timeout that reports a failed start.
TEST(TuningStart, WithoutItsHobsTheProtocolStaysButServesNothing) {
  TuningMachine machine({.Skip = {"TuningHandOver"}});
  EXPECT_EQ(machine.ModuleStatus("TuningDriver"), EFI_SUCCESS);
  EXPECT_EQ(machine.Tune().Status, TUNE_STATUS_PRIMARY);
  EXPECT_FALSE(machine.Query(SETUP_KEY(CpuVoltage), TUNE_QUERY_MAXIMUM));
  EXPECT_FALSE(machine.Voltage(TUNE_VOLTAGE_CPU_1V8));
  EXPECT_EQ(machine.Tune().Guard.Failed(&machine.Tune()), EFI_UNSUPPORTED);
  EXPECT_EQ(IoRead8(POST_CODE_PORT), 0x9A);
}

// ModuleMain has already run once when the machine came up. The second run must not install the
// protocol on another handle. Masking two bits checks both halves at once: the primary bit is gone
// and the clock bit is kept.
TEST(TuningStart, ASecondRunOnlyClearsThePrimaryBit) {
  const TuningMachine machine;
  EXPECT_EQ(ModuleMain(), EFI_SUCCESS);
  EXPECT_EQ(HandlesWith(gTuneProtocolGuid).size(), 1U);
  EXPECT_EQ(machine.Tune().Status & (TUNE_STATUS_PRIMARY | TUNE_STATUS_CLOCK), TUNE_STATUS_CLOCK);
}

TEST(TuningStart, AnUnknownInterfaceTypeStillRefreshesTheBases) {
  const TuningMachine machine;
  TUNE_PROTOCOL& tune = machine.Tune();
  // The bases are zeroed first, so their return proves that the call refreshed them before it
  // refused the type.
  tune.PmBase = tune.SmbusBase = 0;
  // Starts as a non-null pointer, so the null below must have been written by the call.
  void* subInterface = &tune;
  EXPECT_EQ(tune.GetInterface(&tune, &subInterface, static_cast<TUNE_INTERFACE_TYPE>(4)), EFI_UNSUPPORTED);
  EXPECT_EQ(subInterface, nullptr);
  EXPECT_EQ(tune.PmBase, 0x800U);
  EXPECT_EQ(tune.SmbusBase, 0xB00U);
}

// Each row is checked in both directions. Key 288 has two named entries and then steps of 500 from
// 80000, so index 42 is 80000 + 40 * 500 = 100000 and index 152 is 155000. Key 89 has only "Auto"
// before its values, so index 5051 is 10000 + 5050 = 15050.
TEST(TuningQuery, IndexesAndValuesConvertBothWays) {
  const TuningMachine machine;
  const struct {
    uint32_t Key, Index, Value;
  } kCases[] = {
      {288, 42, 100000},  {288, 149, 153500}, {288, 152, 155000},       {290, 2, kZero - 30000},
      {292, 99, 128499},  {300, 12, 180000},  {294, 82, kZero + 10000}, {302, 2, 81000},
      {306, 2, 150000},   {308, 42, 120000},  {314, 32, 95000},         {347, 152, 165000},
      {367, 102, 200000}, {89, 1, 10000},     {89, 5051, 15050},        {89, 10001, 20000},
  };
  for (const auto& [key, index, value] : kCases) {
    SCOPED_TRACE(testing::Message() << "key " << key << " index " << index);
    // The unary plus hands the macro a plain copy of the field instead of a reference to it.
    EXPECT_EQ(+machine.Query(key, TUNE_QUERY_INDEX_TO_VALUE, index).value().Value, value);
    EXPECT_EQ(+machine.Query(key, TUNE_QUERY_VALUE_TO_INDEX, value).value().Index, index);
  }
}

// A value between two steps goes to the next higher index: 100001 becomes 43, which stands for
// 100500. Values outside the range, such as 200000 against a top of 155000, become index 0.
// Validating behaves alike: key 318 ends at index 7, so 8 falls back to its default.
TEST(TuningQuery, RangesAndValuesOffTheGrid) {
  const TuningMachine machine;
  const struct {
    uint32_t Key;
    TUNE_QUERY_CODE Code;
    uint32_t Argument, Index;
  } kCases[] = {
      {288, TUNE_QUERY_MAXIMUM, 0, 152},
      {89, TUNE_QUERY_MAXIMUM, 0, 10001},
      {94, TUNE_QUERY_MAXIMUM, 0, 10000},
      {318, TUNE_QUERY_VALIDATE, 7, 7},
      {318, TUNE_QUERY_VALIDATE, 8, 0},
      {288, TUNE_QUERY_VALUE_TO_INDEX, 100001, 43},
      {288, TUNE_QUERY_VALUE_TO_INDEX, 200000, 0},
      {288, TUNE_QUERY_VALUE_TO_INDEX, 0, 0},
      {89, TUNE_QUERY_VALUE_TO_INDEX, 25000, 0},
      {288, TUNE_QUERY_STEP, 0, 1},
  };
  for (const auto& [key, code, argument, index] : kCases) {
    EXPECT_EQ(+machine.Query(key, code, argument).value().Index, index) << "key " << key << " code " << code;
  }
}

TEST(TuningQuery, NamedEntries) {
  const TuningMachine machine;
  const struct {
    uint32_t Key, Index;
    std::u16string_view Text;
  } kCases[] = {{288, 0, u"Auto"}, {288, 1, u"Normal"}, {318, 2, u"Standard"}, {320, 6, u"Turbo"}, {89, 0, u"Auto"}};
  for (const auto& [key, index, text] : kCases) {
    const TUNE_QUERY_REQUEST answer = machine.Query(key, TUNE_QUERY_INDEX_TO_VALUE, index).value();
    EXPECT_TRUE(text == +answer.Text) << key;
    // Of the four bits looked at, 0x80 has to be clear and 0x01, 0x10 and 0x20 set.
    EXPECT_EQ(answer.Flags & 0xB1, 0x31U);
    // The request goes in with index 99, so an index left as it was cannot pass. Only the first
    // letter of the text counts.
    EXPECT_EQ(+machine.Query(key, TUNE_QUERY_TEXT_TO_INDEX, 99, text.data()).value().Index, index);
  }
  // An unknown first letter and a null text fail the query; neither falls back to a default index.
  EXPECT_FALSE(machine.Query(320, TUNE_QUERY_TEXT_TO_INDEX, 0, u"x"));
  EXPECT_FALSE(machine.Query(320, TUNE_QUERY_TEXT_TO_INDEX, 0, nullptr));
}

TEST(TuningQuery, AnOffsetIsShownInMillivolts) {
  const TuningMachine machine;
  // Index 2 is the lowest offset, -30000, which over the scale of 100000 is -0.3 V. The divisor of
  // 1000 gives the three digits.
  const TUNE_QUERY_REQUEST answer = machine.Query(290, TUNE_QUERY_INDEX_TO_VALUE, 2).value();
  EXPECT_EQ(+answer.Flags, 0x44FU);
  EXPECT_EQ(+answer.Scale, 100000U);
  EXPECT_EQ(+answer.Divisor, 1000U);
  EXPECT_EQ(+answer.Digits, 3U);
  EXPECT_TRUE(std::u16string_view(answer.Unit) == u"V");
}

// Querying the base clock has a lasting effect, so the order of these calls matters. Index 301
// leaves 10000 + 300 = 10300 behind, and the readout gives that whatever index it is asked for.
// Looking at "Auto" puts 10000 back.
TEST(TuningQuery, TheReadoutFollowsTheBaseClockLastLookedAt) {
  const TuningMachine machine;
  machine.Query(SETUP_KEY(BaseClock), TUNE_QUERY_INDEX_TO_VALUE, 301);
  EXPECT_EQ(+machine.Query(SETUP_KEY(BaseClockReadout), TUNE_QUERY_INDEX_TO_VALUE, 7).value().Value, 10300U);
  machine.Query(SETUP_KEY(BaseClock), TUNE_QUERY_INDEX_TO_VALUE, 0);
  EXPECT_EQ(+machine.Query(SETUP_KEY(BaseClockReadout), TUNE_QUERY_INDEX_TO_VALUE, 7).value().Value, 10000U);
}

TEST(TuningQuery, ListingsPickItemsByClass) {
  const TuningMachine machine;
  std::vector<TUNE_ITEM_RECORD> records(TUNE_ITEM_RECORD_LIMIT);
  TUNE_QUERY_REQUEST listing{};
  // The flags stay zero, so no item shares a class with this listing and the count stays 0. The
  // same request then serves the unfiltered listing, which starts filling at that count.
  listing.Records = records.data();
  ASSERT_EQ(machine.Tune().Query.ListItems(&machine.Tune(), &listing), EFI_SUCCESS);
  EXPECT_EQ(+listing.Count, 0U);

  ASSERT_EQ(machine.Tune().Query.ListItemsAll(&machine.Tune(), &listing), EFI_SUCCESS);
  ASSERT_GE(+listing.Count, 24U);
  EXPECT_EQ(+records[1].QuestionId, 806);
  EXPECT_EQ(+records[1].Default, 180000U);
  EXPECT_EQ(+records[1].Divisor, 1000U);
  EXPECT_EQ(+records[23].QuestionId, 318);
  // Digits is filled in only for items with the attributes flag; two digits mean a divisor from
  // 100 to 999.
  EXPECT_EQ(+records[23].Digits, 2U);
}

}  // namespace
