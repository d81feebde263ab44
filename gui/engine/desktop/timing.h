// Eight stopwatches that the engine and plug-ins work through GUI_MSG_ENGINE_TIMING.
#pragma once

#include <cstdint>

enum GUI_TIMING_OPERATION : uint64_t {
  GUI_TIMING_STOP = 0,
  GUI_TIMING_START = 1,
  GUI_TIMING_COUNT = 2,
};

// Stopping answers the microseconds since the start; everything else, and any unknown stopwatch, answers 0.
uint64_t RunTimingOperation(uint64_t stopwatch, uint64_t operation);
