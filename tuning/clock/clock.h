// The processor's base clock: its option indexes and stored setting, and the two chips that can make it.
#pragma once

#include <array>
#include <optional>

#include "lib/result.h"
#include "record/tune_hob.h"
#include "tuning/clock/items.h"

// An item as this board has it fitted, with a copy of its range that callers may narrow or widen.
struct ClockSelection {
  TUNE_CLOCK_ID Id;
  const TUNE_CLOCK_VARIANT* Variant;
  const TUNE_CLOCK_BINDING* Binding;
  std::array<ClockSegment, kClockSegmentLimit> Range;

  std::span<const ClockSegment> Segments() const { return std::span(Range).first(Variant->Segments.size()); }
};

// An SMBus block write that waits for FlushQueue.
struct QueuedClockWrite {
  bool Pending;
  bool NeedsReset;
  uint8_t Address;
  uint8_t Count;
  std::array<uint8_t, 60> Data;
};

struct ClockState {
  std::span<const TUNE_CLOCK_ITEM> Items;
  std::array<ClockSelection, TUNE_CLOCK_NONE> Selections;
  uint32_t Revision;

  // These follow every conversion of an index, so that readouts show the choice that the user is looking at.
  uint32_t BclkSetting;  // TUNE_CLOCK_AUTO, TUNE_CLOCK_MANUAL or a frequency
  TUNE_CLOCK_WORDS Words;

  uint32_t BclkDefault;
  uint32_t BclkAuto;  // the default, or what the memory profile asks for

  bool GeneratorPresent;
  bool GeneratorSpreads;
  std::array<QueuedClockWrite, 10> Queue;
};

// ---- Items and stored settings (settings.cpp) ----

Result<ClockSelection*> TuneClockSelectItem(TuneDriver& driver, TUNE_CLOCK_ID id);

// Loads "Setup". The value is TUNE_CLOCK_AUTO while nothing asks for another clock than the default.
Result<TUNE_CLOCK_REQUEST> TuneClockReadStored(TuneDriver& driver, TUNE_CLOCK_ID id);
uint32_t TuneClockValueToIndex(const ClockSelection& selection, uint32_t value);

// Works out Words.EffectiveClock anew.
void TuneClockEffective(ClockState& clocks);

std::optional<uint32_t> TuneClockFindItem(TuneDriver& driver, uint32_t key);
EFI_STATUS TuneClockQuery(TuneDriver& driver, uint32_t item, TUNE_QUERY_REQUEST& request);
EFI_STATUS TuneClockListItems(TuneDriver& driver, TUNE_QUERY_REQUEST& listing);

// ---- Hardware (slots.cpp) ----

Result<TUNE_CLOCK_REQUEST> TuneClockReadCurrent(TuneDriver& driver, TUNE_CLOCK_ID id);
EFI_STATUS TuneClockInit(TUNE_PROTOCOL* tune);
