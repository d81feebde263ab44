#include "tuning/voltage/value_map.h"

#include <algorithm>

namespace {

constexpr uint32_t Distance(uint32_t a, uint32_t b) { return a > b ? a - b : b - a; }

}  // namespace

uint32_t ValueMap::Count() const {
  uint32_t count = 0;
  for (const TUNE_VALUE_SEGMENT& segment : segments_) count += segment.Count();
  return count;
}

uint32_t ValueMap::SmallestStep() const {
  uint32_t smallest = 1000000;
  for (const TUNE_VALUE_SEGMENT& segment : segments_) {
    if (segment.ValueStep != 0) smallest = std::min(smallest, segment.ValueStep);
  }
  return smallest;
}

ValueMap::Place ValueMap::Locate(uint32_t position) const {
  for (const TUNE_VALUE_SEGMENT& segment : segments_) {
    if (position < segment.Count()) return {&segment, position};
    position -= segment.Count();
  }
  return {&segments_.back(), segments_.back().Count() - 1};
}

uint32_t ValueMap::ValueAt(uint32_t position) const {
  const auto [segment, offset] = Locate(position);
  return segment->FirstValue + offset * segment->ValueStep;
}

uint32_t ValueMap::CodeAt(uint32_t position) const {
  const auto [segment, offset] = Locate(position);
  return segment->FirstCode + offset * static_cast<uint32_t>(segment->CodeStep);
}

uint32_t ValueMap::LowerBound(uint32_t value) const {
  uint32_t position = 0;
  for (const TUNE_VALUE_SEGMENT& segment : segments_) {
    if (value <= segment.FirstValue) return position;
    if (value <= segment.LastValue()) return position + (value - segment.FirstValue - 1) / segment.ValueStep + 1;
    position += segment.Count();
  }
  return position;
}

uint32_t ValueMap::Snap(uint32_t value) const { return std::min(LowerBound(value), Count() - 1); }

uint32_t ValueMap::PositionOfCode(uint32_t code) const {
  uint32_t best = 0;
  uint32_t bestDistance = UINT32_MAX;
  uint32_t first = 0;
  for (const TUNE_VALUE_SEGMENT& segment : segments_) {
    const auto [low, high] = std::minmax(segment.FirstCode, segment.LastCode);
    const uint32_t nearest = std::clamp(code, low, high);
    if (Distance(code, nearest) < bestDistance) {
      const auto stride = static_cast<uint32_t>(std::max({segment.CodeStep, -segment.CodeStep, 1}));
      bestDistance = Distance(code, nearest);
      best = first + Distance(nearest, segment.FirstCode) / stride;
    }
    first += segment.Count();
  }
  return best;
}

uint32_t ValueMap::RampStep(uint32_t position, uint32_t target) const {
  const uint32_t limited = Snap(Approach(ValueAt(position), ValueAt(target)));
  if (limited == target) return target;
  if (limited > target) return limited - 1;

  // Entering a new segment is free: the grid step is then taken inside it.
  const auto [segment, offset] = Locate(limited + 1);
  const bool entersRun = offset == 0 && segment->Count() > 1;
  return std::min(limited + (entersRun ? 2 : 1), target);
}
