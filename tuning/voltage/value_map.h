// A rail's value map: the values it can take, in ascending order, and the register code of each.
#pragma once

#include <cstdint>
#include <span>

// A run of evenly spaced values. Codes may run downwards; a run of one value has both steps 0.
struct TUNE_VALUE_SEGMENT {
  uint32_t FirstValue;
  uint32_t ValueStep;
  uint32_t FirstCode;
  uint32_t LastCode;
  int32_t CodeStep;

  constexpr uint32_t Count() const {
    return CodeStep == 0 ? 1 : static_cast<uint32_t>(static_cast<int32_t>(LastCode - FirstCode) / CodeStep) + 1;
  }
  constexpr uint32_t LastValue() const { return FirstValue + (Count() - 1) * ValueStep; }
};

// The values from first to last, whose codes count up (or, with codeStep -1, down) from firstCode.
constexpr TUNE_VALUE_SEGMENT Values(uint32_t first, uint32_t last, uint32_t step, uint32_t firstCode,
                                    int32_t codeStep = 1) {
  return {first, step, firstCode, firstCode + (last - first) / step * static_cast<uint32_t>(codeStep), codeStep};
}

constexpr TUNE_VALUE_SEGMENT OneValue(uint32_t value, uint32_t code) { return {value, 0, code, code, 0}; }

// Positions count the values of all segments from 0. A map is never empty.
class ValueMap {
 public:
  constexpr explicit ValueMap(std::span<const TUNE_VALUE_SEGMENT> segments) : segments_(segments) {}

  uint32_t Count() const;
  uint32_t SmallestStep() const;

  // A position beyond the map stands for the last one.
  uint32_t ValueAt(uint32_t position) const;
  uint32_t CodeAt(uint32_t position) const;

  // The first position whose value is not below the given one; Count() when there is none.
  uint32_t LowerBound(uint32_t value) const;
  // Like LowerBound, but a value beyond the map takes the last position.
  uint32_t Snap(uint32_t value) const;
  // A code that the map does not hold reads as the nearest one that it does.
  uint32_t PositionOfCode(uint32_t code) const;
  bool Holds(uint32_t code) const { return CodeAt(PositionOfCode(code)) == code; }

  // Where a ramp goes next: 50 mV towards the target and a grid step beyond, but never past the target.
  uint32_t RampStep(uint32_t position, uint32_t target) const;

 private:
  struct Place {
    const TUNE_VALUE_SEGMENT* Segment;
    uint32_t Offset;
  };
  Place Locate(uint32_t position) const;

  std::span<const TUNE_VALUE_SEGMENT> segments_;
};

inline constexpr uint32_t kRampLimit = 5000;

// Moves a value towards the target by at most kRampLimit.
constexpr uint32_t Approach(uint32_t value, uint32_t target) {
  if (target > value) return target - value > kRampLimit ? value + kRampLimit : target;
  return value - target > kRampLimit ? value - kRampLimit : target;
}
