#include "gui/engine/desktop/timing.h"

#include <array>

#include "gui/engine/lifecycle/clock.h"

namespace {

// The totals are for reading with a debugger.
struct Stopwatch {
  uint64_t Start;
  uint64_t Longest;
  uint64_t Total;
  uint64_t Count;
};

constinit std::array<Stopwatch, 8> gStopwatches{};

}  // namespace

uint64_t RunTimingOperation(uint64_t stopwatch, uint64_t operation) {
  if (stopwatch >= gStopwatches.size()) return 0;
  Stopwatch& watch = gStopwatches[stopwatch];
  if (operation == GUI_TIMING_START) watch.Start = GetMicroseconds();
  if (operation == GUI_TIMING_COUNT) ++watch.Count;
  if (operation != GUI_TIMING_STOP) return 0;

  const uint64_t elapsed = GetMicroseconds() - watch.Start;
  if (elapsed > watch.Longest) watch.Longest = elapsed;
  watch.Total += elapsed;
  ++watch.Count;
  return elapsed;
}
