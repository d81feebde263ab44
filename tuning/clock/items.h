// The tables that describe a board's clocks.
#pragma once

#include <cstdint>
#include <span>

#include "protocol/tune.h"
#include "tuning/revision_rule.h"
#include "tuning/storage.h"

struct TuneDriver;

// The values from Start to End, both included.
struct ClockSegment {
  uint32_t Start;
  uint32_t End;
  uint32_t Step;

  constexpr uint32_t Count() const { return End < Start ? 0 : (End - Start) / Step + 1; }
};

inline constexpr size_t kClockSegmentLimit = 4;

// Another option that must be set for the item's own setting to count.
struct ClockDependency {
  enum Condition : uint8_t { kNotZero, kOne };

  SetupField Field;
  Condition Needs;
};

enum class LeadingEntries : uint8_t { kNone, kAuto, kAutoAndManual };

struct TUNE_CLOCK_VARIANT {
  bool (*Detect)(const TuneDriver&) = nullptr;  // null always detects
  std::span<const ClockSegment> Segments;       // at most kClockSegmentLimit
  uint32_t Default;
  uint32_t Scale;  // value units in a MHz
  TUNE_STORAGE_DESCRIPTOR Storage;
  LeadingEntries Leading = LeadingEntries::kNone;
  bool ShownAsRatio = false;  // in hundredths of the scale
  std::span<const ClockDependency> Dependencies = {};
};

enum class ClockSource : uint8_t { kGenerator, kFch, kNone };

struct TUNE_CLOCK_BINDING {
  ClockSource Source;
  RevisionRule Revision = {};
  bool FchProgrammable = false;
  TUNE_CLOCK_ID LinkedItem = TUNE_CLOCK_NONE;  // the clock that this one is derived from
};

struct TUNE_CLOCK_ITEM {
  TUNE_CLOCK_ID Id;
  std::span<const TUNE_CLOCK_VARIANT> Variants;
  std::span<const TUNE_CLOCK_BINDING> Bindings;
};

extern const std::span<const TUNE_CLOCK_ITEM> kClockItems;
