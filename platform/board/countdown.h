// The timer of a watchdog. No model pulls the reset line: one that is past its time when the board is reset takes the
// reset for its own doing.
#pragma once

#include "platform/board/board.h"

class Countdown {
 public:
  explicit Countdown(const VirtualClock& clock) : clock_(clock) {}

  void Start(uint64_t milliseconds) { deadline_ = clock_.Now() + milliseconds * 1'000'000; }
  void Stop() { deadline_ = kNever; }
  bool IsRunning() const { return deadline_ != kNever; }

  // Stops, and tells whether the time had run out.
  bool CausedReset(ResetKind kind) {
    return std::exchange(deadline_, kNever) <= clock_.Now() && kind != ResetKind::PowerOn;
  }

 private:
  static constexpr uint64_t kNever = UINT64_MAX;

  const VirtualClock& clock_;
  uint64_t deadline_ = kNever;
};
