// A live value such as "1.250 V|Auto", taken apart so that each part can be drawn in a size of its own.
#pragma once

#include <cstddef>

struct ReadingText {
  char16_t Number[64];  // up to the last digit; all of a text that has none
  char16_t Unit[8];     // what follows that digit, with any blank before it
  char16_t Note[64];    // what follows the first '|'
};

// Leading blanks are dropped, and a null text has three empty parts.
ReadingText SplitReading(const char16_t* text);
