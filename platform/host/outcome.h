// How a piece of work on the firmware's stack came to an end.
#pragma once

enum class Outcome {
  Returned,
  ColdReset,  // after these three the computer has started again
  WarmReset,
  PowerCut,
  Shutdown,  // after these three it stands still until the power is cycled
  Halted,
  Hung,
};
