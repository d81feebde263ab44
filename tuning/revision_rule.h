// Limits a row of a board table to some revisions of the board.
#pragma once

#include <cstdint>

struct RevisionRule {
  enum Kind : uint8_t { kAny, kAtLeast, kAtMost };

  Kind Condition = kAny;
  uint8_t Revision = 0;

  constexpr bool Accepts(uint32_t boardRevision) const {
    if (Condition == kAtLeast) return boardRevision >= Revision;
    return Condition != kAtMost || boardRevision <= Revision;
  }
};
