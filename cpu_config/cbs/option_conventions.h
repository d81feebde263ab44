// What the CBS option records of both builds share: a memory timing is a control followed by its value.
// A control of 0 leaves the timing to the processor's code, 1 makes the value count; other fields mean "automatic"
// with all their bits set (0xFF, 0xFFFF, 0xFFFFFFFF) or with the value of their "Auto" option.
//
// The records are packed and most fields sit at odd offsets, so read and assign fields by value; never take a pointer
// or a reference to one.
#pragma once

#include <cstdint>

struct [[gnu::packed]] CBS_TIMING {
  uint8_t Ctrl;
  uint16_t Value;
};
static_assert(sizeof(CBS_TIMING) == 3);

// A timing whose control is a word, as some of the PHX record's are.
struct [[gnu::packed]] CBS_TIMING_WIDE {
  uint16_t Ctrl;
  uint16_t Value;
};
static_assert(sizeof(CBS_TIMING_WIDE) == 4);
