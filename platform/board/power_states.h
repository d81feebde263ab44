// What the processor's power management sets up at reset: three P-states on every thread, their copies in the
// management network, and MPERF, which counts at the frequency of P0.
#pragma once

#include "platform/board/board.h"

class PowerStates final : public Chip {
 public:
  static constexpr uint32_t kMsrP0 = 0xC0010064;
  static constexpr uint32_t kSmnP0 = 0x5A820;

  explicit PowerStates(Board& board);

  uint64_t Read(const Access& access) override;
  void Write(const Access&, uint64_t) override {}
  void Reset(ResetKind kind) override;

 private:
  Board& board_;
};
