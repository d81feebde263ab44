// Groups of rails that have two register sets, of which the board's I/O voltage decides the live one.
#pragma once

#include "tuning/voltage/voltage.h"

struct TUNE_APPLY_ENTRY {
  const TUNE_VOLTAGE_ITEM* Item;  // null once applied
  uint32_t Value;                 // or TUNE_VALUE_AUTO or TUNE_VALUE_NORMAL
};
using ApplyTable = PerVoltageItem<TUNE_APPLY_ENTRY>;

// Chooses the group's register set and I/O voltage. Empties the group's plain entry when it must not be applied.
void TuneVoltageGroupStep(TuneDriver& driver, ApplyTable& entries, uint8_t group);

// Walks the live set to the target and the other set to its default in turns, so that their sum never jumps.
void TuneVoltageRampPair(TuneDriver& driver, TUNE_VOLTAGE_ID id, uint32_t target, WriteIntent intent);
