// The base clock on the external clock generator, and the bus primitives that no item of this board reaches.
#include "lib/hardware.h"
#include "platform/board/clock_generator.h"
#include "platform/board/dimm_pmics.h"
#include "platform/board/i2c_master.h"
#include "platform/board/pm_timer.h"
#include "platform/board/smbus_controller.h"
#include "platform/board/super_io_chip.h"
#include "tests/harness/odd_setup.h"
#include "tuning/bus/i2c.h"
#include "tuning/bus/pm_timer.h"
#include "tuning/bus/smbus.h"
#include "tuning/driver.h"
#include "tuning/guard/boot_failure.h"
#include "tuning/tests/tuning_machine.h"

namespace {

class Clock : public testing::Test {
 protected:
  // The value that the slot leaves in the request; nothing when it fails.
  std::optional<uint32_t> Call(TUNE_SLOT<TUNE_CLOCK_REQUEST*> TUNE_CLOCK_INTERFACE::* slot, uint32_t value = 0) {
    // The 100 is the scale of the value: 10250 stands for 102.50.
    TUNE_CLOCK_REQUEST request{TUNE_CLOCK_BASE, value, 100, 0};
    if (machine_.Call([&] { return (machine_.Tune().Clock.*slot)(&machine_.Tune(), &request); }) != EFI_SUCCESS)
      return {};
    return request.Value;
  }
  std::optional<uint32_t> Current() { return Call(&TUNE_CLOCK_INTERFACE::GetCurrent); }
  std::optional<uint32_t> Stored() { return Call(&TUNE_CLOCK_INTERFACE::GetStored); }
  bool Set(uint32_t value) { return Call(&TUNE_CLOCK_INTERFACE::Set, value).has_value(); }
  ClockGenerator& Generator() { return machine_.Chip<ClockGenerator>(); }

  TuningMachine machine_;
};

// The divider is 10000 / 102.50, cut to 97.56. Register 0x2C6 takes the whole part, 0x61 = 97, and
// the four bytes at 0x2C8 take the fraction in units of 2^-28: 0.56 * 2^28 is 0x08F5C28F. Reading
// back gives 10000 / 97.56 = 102.50 again.
TEST_F(Clock, ASetProgramsTheDividerAndReadsBack) {
  EXPECT_EQ(Current(), 10000U);
  ASSERT_TRUE(Set(10250));
  EXPECT_EQ(Generator().Registers[0x2C6], 0x61);
  EXPECT_EQ(Generator().Dword(0x2C8), 0x08F5C28FU);
  EXPECT_EQ(Generator().Registers[0x2C0], 0xD3);
  EXPECT_EQ(Current(), 10250U);
}

TEST_F(Clock, AutoTakesTheStoredSettingAndOtherwiseProgramsNothing) {
  machine_.StoreSetup([](SETUP_DATA&) {});
  EXPECT_TRUE(Set(TUNE_CLOCK_AUTO));
  EXPECT_EQ(Generator().Registers[0x2C6], 0);
  // A clock of 0.02 would need a divider of 500000.
  EXPECT_FALSE(Set(2)) << "beyond the divider";

  machine_.BootWithSetup([](SETUP_DATA& setup) {
    // The setting is an option index, not a clock. Index 0 is "Auto" and index 1 is 10000, so 2501
    // means 10000 + 2500 = 12500.
    setup.BaseClock = 2501;
    setup.ClockGenOption = SETUP_CLOCK_GEN_FIXED;
  });
  EXPECT_TRUE(Set(TUNE_CLOCK_AUTO));
  EXPECT_EQ(Current(), 12500U);
  // The fixed option differs from the 0xD3 of the plain set in bit 7 alone.
  EXPECT_EQ(Generator().Registers[0x2C0], 0x53);
}

// The stored index 2501 would give 12500, so an answer of 10000 shows that the setting was passed
// over. The note is made by adding 0xC0 to the word, which keeps the 0x10 that was there.
TEST_F(Clock, AFailedStartFallsBackToTheAutomaticClockAndLeavesANote) {
  machine_.StoreSetup([](SETUP_DATA& setup) { setup.BaseClock = 2501; });
  WriteBootFailureWord(0x10);
  EXPECT_EQ(Stored(), 10000U);
  EXPECT_EQ(ReadBootFailureWord(), 0xD0U);
}

// One byte too many is enough: the record is not cut to size, and both the stored clock and the
// voltages fail.
TEST_F(Clock, AnOversizedSetupCountsAsUnreadable) {
  const OddSetup oversized(std::vector<uint8_t>(sizeof(SETUP_DATA) + 1));
  EXPECT_FALSE(Stored());
  EXPECT_EQ(machine_.ApplyVoltages(), EFI_UNSUPPORTED);
}

TEST_F(Clock, ASlowGeneratorIsFoundAndADeadOneFails) {
  // Start-up has to keep asking for the ID through 1499 reads that find the chip not ready.
  Generator().IdReadsBeforeReady = 1499;
  machine_.PowerCycle();
  EXPECT_EQ(Current(), 10000U);
  EXPECT_TRUE(DriverOf(&machine_.Tune()).Oc.ClockDriverStarted);
  // Having been found at start-up is not enough: once this register reads zero, the current clock
  // can no longer be read.
  Generator().Registers[0x1F0] = 0;
  EXPECT_FALSE(Current());

  Generator().Present = false;
  machine_.PowerCycle();
  EXPECT_FALSE(Set(10100));
  EXPECT_FALSE(DriverOf(&machine_.Tune()).Oc.ClockDriverStarted) << "the FCH does not make this board's clock";
  // The status bit tells that the clock part is in place, not that a generator was found, so it
  // stays set here.
  EXPECT_NE(machine_.Tune().Status & TUNE_STATUS_CLOCK, 0U);
}

// The bounds carry two more decimal places than the values, so they become 9000 and 12000. That
// makes 3001 values in steps of 1, and with "Auto" at index 0 the highest index is 3001 and index
// 1 is the lower bound.
TEST_F(Clock, BoundsMoveAlthoughTheSlotsAnswerUnsupported) {
  EXPECT_FALSE(Call(&TUNE_CLOCK_INTERFACE::SetUpperBound, 1200000));
  EXPECT_FALSE(Call(&TUNE_CLOCK_INTERFACE::SetLowerBound, 900000));
  EXPECT_EQ(+machine_.Query(SETUP_KEY(BaseClock), TUNE_QUERY_MAXIMUM).value().Index, 3001U);
  EXPECT_EQ(+machine_.Query(SETUP_KEY(BaseClock), TUNE_QUERY_INDEX_TO_VALUE, 1).value().Value, 9000U);
}

TEST_F(Clock, QueuedWritesGoOutOnce) {
  // The entry holds the address 0x90, a length of 2 and the bytes to send. It sits at place 3 to
  // show that a flush looks beyond the first place.
  DriverOf(&machine_.Tune()).Clocks.Queue[3] = {true, true, 0x90, 2, {0xAB, 0xCD}};
  const TUNE_CLOCK_FLUSH_REQUEST request{.Request = {}, .SuppressReset = 1};
  const uint32_t before = machine_.Chip<SmbusHost>().Transfers;
  // Both flushes succeed but add one transfer between them, so an entry is dropped once it has
  // been sent.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(machine_.Tune().Clock.FlushQueue(&machine_.Tune(), &request), EFI_SUCCESS);
  EXPECT_EQ(machine_.Chip<SmbusHost>().Transfers, before + 1);
  EXPECT_EQ(TuneSmbusReadBlock31(0x90).ValueOr({})[1], 0xCD);
}

// Here SuppressReset is zero, so the flush does not return. The byte must have reached the device
// before the halt, and the watchdog must be set by then: 200 / 64 is 3 whole ticks.
TEST_F(Clock, AQueuedWriteThatNeedsAResetWaitsForTheWatchdog) {
  DriverOf(&machine_.Tune()).Clocks.Queue[0] = {true, true, 0x90, 1, {0xAB}};
  const TUNE_CLOCK_FLUSH_REQUEST request{};
  EXPECT_EQ(machine_.Call([&] { machine_.Tune().Clock.FlushQueue(&machine_.Tune(), &request); }), Outcome::Halted);
  EXPECT_EQ(machine_.Chip<PrimarySuperIo>().Config(7, 0x73), 3) << "200 ms in ticks of 64";
  EXPECT_EQ(machine_.Chip<DimmPmics>().Slot(0).Registers[0], 0xAB);
}

TEST(Buses, AWriteIsTriedFiveTimesAndAReadOnce) {
  const TuningMachine machine;
  // The assignment yields the counter itself, so the reference follows the later transfers. No
  // device answers at 0x50: the write adds five and the read one.
  uint32_t& transfers = machine.Chip<SmbusHost>().Transfers = 0;
  EXPECT_EQ(TuneSmbusWriteByte(0x50, 0, 0), EFI_DEVICE_ERROR);
  EXPECT_EQ(transfers, 5U);
  EXPECT_EQ(TuneSmbusReadByte(0x50, 0).Status(), EFI_DEVICE_ERROR);
  EXPECT_EQ(transfers, 6U);
}

TEST(Buses, TheSharedI2cControllerIsTakenAndGivenBack) {
  constexpr uint64_t kSemaphore = 0xFED80914;
  const TuningMachine machine;
  // Puts a device that answers at 0x90 on the shared bus; 0x50 stays empty.
  machine.Chip<SharedI2c>().Bus.Attach(machine.Chip<DimmPmics>().Slot(0));
  uint8_t value = 0;
  EXPECT_EQ(TuneI2cWrite(I2cController::kShared, 0x90, 0x20, 0x5A), EFI_SUCCESS);
  EXPECT_EQ(TuneI2cWrite(I2cController::kShared, 0x50, 0x20, 0x5A), EFI_DEVICE_ERROR);
  // This read comes after a failed write, so it also shows that the controller is given back on
  // the error path.
  EXPECT_EQ(TuneI2cRead(I2cController::kShared, 0x90, 0x20, {&value, 1}), EFI_SUCCESS);
  EXPECT_EQ(value, 0x5A);
  // With the semaphore held by someone else the read reports not ready instead of going ahead.
  MmioWrite8(kSemaphore, 1);
  EXPECT_EQ(TuneI2cRead(I2cController::kShared, 0x90, 0x20, {&value, 1}), EFI_NOT_READY);
}

TEST(Buses, ADelayLastsItsTimeAndEndsWithoutATimer) {
  TuningMachine machine;
  const auto start = machine.Now();
  EXPECT_EQ(machine.Call([] { return TunePmTimerDelay(5000); }), EFI_SUCCESS);
  EXPECT_NEAR((machine.Now() - start) / 1us, 5000, 100);
  EXPECT_EQ(TunePmTimerDelay(0), EFI_SUCCESS);
  EXPECT_EQ(TunePmTimerDelay(50, 0x4400), EFI_SUCCESS);

  machine.Chip<PmTimer>().StoppedAt = 0x123456;
  const auto stopped = machine.Now();
  EXPECT_EQ(machine.Call([] { return TunePmTimerDelay(5000); }), EFI_TIMEOUT);
  // The wait has to end before the 5 ms asked for, because a count that stands still cannot
  // measure them.
  EXPECT_LT(machine.Now() - stopped, 5ms) << "a stopped timer is given up on";
}

}  // namespace
