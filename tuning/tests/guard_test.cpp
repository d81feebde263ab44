// The watchdogs, and what the guard makes of them at the next start.
#include "platform/board/clock_generator.h"
#include "platform/board/cmos.h"
#include "platform/board/fch_registers.h"
#include "platform/board/rail_controllers.h"
#include "platform/board/super_io_chip.h"
#include "platform/board/watchdogs.h"
#include "tuning/tests/tuning_machine.h"

namespace {

using namespace std::chrono_literals;

class Guard : public testing::Test {
 protected:
  using Slot = TUNE_SLOT<const TUNE_GUARD_REQUEST*> TUNE_GUARD_INTERFACE::*;

  EFI_STATUS Run(Slot slot, TUNE_GUARD_KIND kind, uint32_t time = 0) {
    const TUNE_GUARD_REQUEST request{kind, time};
    return (machine_.Tune().Guard.*slot)(&machine_.Tune(), &request);
  }
  // For the slots that take no request.
  EFI_STATUS Run(TUNE_SLOT<> TUNE_GUARD_INTERFACE::* slot) { return (machine_.Tune().Guard.*slot)(&machine_.Tune()); }
  EFI_STATUS Start(TUNE_GUARD_KIND kind, uint32_t time = 0) { return Run(&TUNE_GUARD_INTERFACE::Start, kind, time); }
  // Only a timeout counts as a failed start. Other errors, unsupported among them, read as false
  // here, so a test that cares about them has to look at the status.
  bool Failed() { return Run(&TUNE_GUARD_INTERFACE::Failed) == EFI_TIMEOUT; }

  // The clock moves first, so that a watchdog still running can expire before the warm reset. The
  // reset goes through Call because it does not return to its caller.
  void ResetAfter(std::chrono::nanoseconds time) {
    machine_.Board().Clock().Advance(time.count());
    machine_.Call([] { gRT->ResetSystem(EfiResetWarm, EFI_SUCCESS, 0, nullptr); });
  }

  // Reads the CMOS byte directly instead of asking the guard, so a test sees the raw word.
  uint8_t Word() const { return machine_.Chip<Cmos>().Bytes[0xC0]; }

  TuningMachine machine_;
};

TEST_F(Guard, EachChipGetsTheTimeInItsOwnUnits) {
  PrimarySuperIo& superIo = machine_.Chip<PrimarySuperIo>();
  // Short times count in ticks of 64 ms, rounded to the nearest: 200 is 3.1 ticks and becomes 3,
  // 100 is 1.6 and becomes 2. A time of 20000 counts as 20 whole seconds in another mode.
  for (const auto& [time, count, mode] : {std::tuple{200, 3, 0x30}, {20000, 20, 0x90}, {100, 2, 0x30}}) {
    ASSERT_EQ(Start(TUNE_GUARD_SUPER_IO, time), EFI_SUCCESS);
    EXPECT_EQ(superIo.Config(7, 0x73), count);
    EXPECT_EQ(superIo.Config(7, 0x72), mode);
  }
  Start(TUNE_GUARD_WATCHDOG_GROUP, 1000);
  EXPECT_EQ(machine_.Chip<SmbusWatchdog>().Registers[9], 0x44);
  EXPECT_EQ(machine_.Chip<FchWatchdog>().Count, 2);
  // A time beyond a chip's range is cut to its largest count and does not wrap to a short one.
  Start(TUNE_GUARD_WATCHDOG_GROUP, UINT32_MAX);
  EXPECT_EQ(machine_.Chip<SmbusWatchdog>().Registers[9], 0x7F);
  EXPECT_EQ(machine_.Chip<FchWatchdog>().Count, 64);
  // For the clock generator both zero and a time that is too long select 0xFF.
  for (const auto& [time, timer] : {std::pair{0, 0xFF}, {900, 0xC2}, {20000, 0xFF}}) {
    Start(TUNE_GUARD_CLOCK_GENERATOR, time);
    EXPECT_EQ(machine_.Chip<ClockGenerator>().Registers[0x2C5], timer) << time;
  }
  Start(TUNE_GUARD_RAIL_DEVICES, 4000);
  EXPECT_EQ(machine_.Chip<RailControllers>().Device(0x2A).Registers[4], 0xA1);

  EXPECT_EQ(Run(&TUNE_GUARD_INTERFACE::Stop, TUNE_GUARD_ALL), EFI_SUCCESS);
  EXPECT_EQ(superIo.Config(7, 0x72), 0x20);
  // The watchdogs started above would have run out within 100 s, so this shows that stopping them
  // reached them all.
  ResetAfter(100s);
  EXPECT_FALSE(Failed());
}

// Each round starts the same 3 s watchdog twice. A reset after 1 s comes before it fires and
// leaves no mark; one after 10 s leaves 0x30 in the word. Once the word is cleared, a further
// reset with nothing running counts as a normal start.
TEST_F(Guard, AWatchdogThatFiredMarksTheNextStartUntilItIsCleared) {
  for (const TUNE_GUARD_KIND kind : {TUNE_GUARD_WATCHDOG_GROUP, TUNE_GUARD_CLOCK_GENERATOR, TUNE_GUARD_RAIL_DEVICES}) {
    SCOPED_TRACE(kind);
    ASSERT_EQ(Start(kind, 3000), EFI_SUCCESS);
    ResetAfter(1s);
    EXPECT_FALSE(Failed());
    Start(kind, 3000);
    ResetAfter(10s);
    EXPECT_EQ(Word(), 0x30);
    Run(&TUNE_GUARD_INTERFACE::Clear, TUNE_GUARD_START_COUNTER);
    ResetAfter(10s);
    EXPECT_FALSE(Failed());
  }
}

TEST_F(Guard, ATriggeredResetIsNoFailure) {
  // The word starts out non-zero, so the zero at the end shows that a triggered reset clears old
  // marks too, although the watchdog does expire.
  machine_.Chip<Cmos>().Bytes[0xC0] = 0xF4;
  EXPECT_EQ(Run(&TUNE_GUARD_INTERFACE::Trigger, TUNE_GUARD_WATCHDOG_GROUP), EFI_SUCCESS);
  EXPECT_TRUE(machine_.Chip<FchWatchdog>().Timer.IsRunning());
  ResetAfter(10s);
  EXPECT_EQ(Word(), 0);
}

TEST_F(Guard, TheCounterHoldsThreeStartsAndTheNoteIsGivenOnce) {
  machine_.StoreSetup([](SETUP_DATA& setup) { setup.CpuFrequency = 5000; });
  for (int start = 0; start < 3; ++start) EXPECT_EQ(Start(TUNE_GUARD_START_COUNTER), EFI_SUCCESS);
  // The fourth start is refused instead of wrapping the counter.
  EXPECT_EQ(Start(TUNE_GUARD_START_COUNTER), EFI_UNSUPPORTED);
  machine_.PowerCycle();
  EXPECT_EQ(Word(), 0xF0);
  Run(&TUNE_GUARD_INTERFACE::Acknowledge);
  machine_.PowerCycle();
  // Acknowledging does not take the failure back: it is still reported after another power cycle.
  EXPECT_TRUE(Failed());
  EXPECT_EQ(Run(&TUNE_GUARD_INTERFACE::NotePending), EFI_SUCCESS);
}

TEST_F(Guard, MissingDevicesAreAbsorbedWhileOneAnswers) {
  machine_.Chip<SmbusWatchdog>().Present = machine_.Chip<ClockGenerator>().Present = false;
  machine_.PowerCycle();
  EXPECT_EQ(Start(TUNE_GUARD_CLOCK_GENERATOR, 900), EFI_UNSUPPORTED);
  // The group succeeds as long as one member answers, here the FCH watchdog. Setting the bit below
  // takes that one away too, and only then does the group fail.
  EXPECT_EQ(Start(TUNE_GUARD_WATCHDOG_GROUP, 900), EFI_SUCCESS);
  machine_.Chip<FchRegisters>().Bytes[0xE82] |= 0x02;
  EXPECT_EQ(Start(TUNE_GUARD_WATCHDOG_GROUP, 900), EFI_UNSUPPORTED);
  EXPECT_EQ(Run(&TUNE_GUARD_INTERFACE::Check, TUNE_GUARD_WATCHDOG_GROUP), EFI_UNSUPPORTED);
  // Checking everything still succeeds, because devices outside the group answer.
  EXPECT_EQ(Run(&TUNE_GUARD_INTERFACE::Check, TUNE_GUARD_ALL), EFI_SUCCESS);
}

TEST_F(Guard, AWaitCountsMillisecondsOrMicroseconds) {
  // A plain 10 means 10 ms, or 10e6 ns; with the flag, 100 means 100 us, or 100e3 ns. The clock
  // may differ from that by 10 us.
  for (const auto& [value, nanoseconds] : {std::pair{10U, 10e6}, {TUNE_GUARD_MICROSECONDS | 100, 100e3}}) {
    const uint64_t start = machine_.Board().Clock().Now();
    EXPECT_EQ(Start(TUNE_GUARD_WAIT, value), EFI_SUCCESS);
    EXPECT_NEAR(machine_.Board().Clock().Now() - start, nanoseconds, 10e3);
  }
}

}  // namespace
