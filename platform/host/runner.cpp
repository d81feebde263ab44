/*
 * Passes control between the caller outside and the firmware's fiber: Step goes in, Yield and Stop
 * come out. Time moves on in Spend, and in Idle once a Step finds no job posted.
 */
#include "platform/host/runner.h"

#include "platform/board/board.h"
#include "platform/host/fatal.h"

namespace host {
namespace {

constexpr Duration kLongestBusyStretch = std::chrono::milliseconds(5);

}  // namespace

// The firmware's stack starts out waiting, and even the boot is a job that is posted to it.
Runner::Runner(VirtualClock& clock, RealTimeClock& calendar, uint32_t revision)
    : clock_(clock), core_(*this, calendar, revision), fiber_([this] {
        for (;;) core_.Events.Idle();
      }) {
  Step();
}

void Runner::Step() { fiber_.Resume(); }

void Runner::Yield(bool waiting) {
  waiting_ = waiting;
  lastYield_ = Now();
  fiber_.Yield();
}

void Runner::Stop(Outcome why) {
  if (!IsInside()) Fatal("the firmware stopped in a direct call; make the call through Call");
  end_ = why;
  fiber_.Exit();
}

void Runner::YieldIfBusyForLong() {
  if (IsInside() && Now() - lastYield_ >= kLongestBusyStretch) Yield(false);
}

Duration Runner::Now() const { return Duration(clock_.Now()); }

void Runner::Spend(Duration time) {
  clock_.Advance(time.count());
  YieldIfBusyForLong();
}

void Runner::Idle(Duration limit) {
  if (IsInside()) {
    Yield(true);
    while (job_) {
      // The job is taken out before it runs, so a wait inside it does not start it again and can
      // accept another, nested one.
      std::exchange(job_, nullptr)();
      Yield(true);
    }
  }
  clock_.Advance(limit.count());
}

void Runner::Reset(EFI_RESET_TYPE type) {
  // Stop never returns, so a shutdown does not reach the line below.
  if (type == EfiResetShutdown) Stop(Outcome::Shutdown);
  Stop(type == EfiResetWarm ? Outcome::WarmReset : Outcome::ColdReset);
}

}  // namespace host
