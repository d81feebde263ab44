// One boot of the firmware: its core and its stack, from power-on until it resets, halts or loses power.
#pragma once

#include <functional>
#include <optional>

#include "platform/host/core/core.h"
#include "platform/host/fiber.h"
#include "platform/host/outcome.h"

class VirtualClock;

namespace host {

class Runner final : public Surroundings {
 public:
  Runner(VirtualClock& clock, RealTimeClock& calendar, uint32_t revision);

  Core& GetCore() { return core_; }

  // From outside the firmware.

  // Has `job` run on the firmware's stack, from inside its next wait.
  void Post(std::function<void()> job) { job_ = std::move(job); }
  // Runs the firmware until it waits, or has been stalling for a while, or stops.
  void Step();
  bool IsWaiting() const { return waiting_; }
  // Why it stopped, if it has.
  std::optional<Outcome> End() const { return end_; }
  void Abandon(Outcome why) { end_ = why; }

  // From inside.

  bool IsInside() const { return fiber_.IsRunning(); }
  [[noreturn]] void Stop(Outcome why);
  // Keeps the virtual-time limit of a caller in force over firmware that never waits.
  void YieldIfBusyForLong();

  Duration Now() const override;
  void Spend(Duration time) override;
  void Idle(Duration limit) override;
  [[noreturn]] void Reset(EFI_RESET_TYPE type) override;

 private:
  void Yield(bool waiting);

  VirtualClock& clock_;
  Core core_;
  Fiber fiber_;
  std::function<void()> job_;
  std::optional<Outcome> end_;
  Duration lastYield_{};
  bool waiting_ = false;
};

}  // namespace host
