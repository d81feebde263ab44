// The values that a selection or numeric control offers, as the lists that choose among them need them.
#pragma once

#include <cstdint>

#include "gui/engine/binding/binding.h"
#include "protocol/setup_engine.h"

// Makes the stored value, converted and kept within the range, the numeric control's current one.
EFI_STATUS LoadNumericValue(ENGINE_CONTROL_OBJECT* control);

// Whether default marks apply to the control last given to PrepareLookup; `wanted` is the caller's own opinion.
bool IsDefaultMarkShown(bool wanted);

enum class SearchDirection : uint8_t { Upwards, Downwards };

// Where the engine's search from that position settles; negative when it finds nothing or does not mark defaults.
int64_t DefaultOptionPosition(ENGINE_CONTROL_OBJECT* control, uint64_t position, SearchDirection direction,
                              uint64_t argument);
// Moves the position on to the next default option. False when it lies behind the last one.
bool SnapToDefaultOption(ENGINE_CONTROL_OBJECT* control, uint64_t* position);

struct OfferedValue {
  uint64_t Value;    // as it is stored
  uint64_t Meaning;  // what it stands for; values of the same meaning are one choice
  bool Marked;
};

// Leaves the value selected in the control.
OfferedValue DescribeValue(ENGINE_CONTROL_OBJECT* control, uint64_t value);

// Visits at most `limit` distinct values from `first` upwards. The control's selected value is put back afterwards.
template <typename Visit>
void ForEachOfferedValue(ENGINE_CONTROL_OBJECT* control, uint64_t first, size_t limit, Visit visit) {
  ENGINE_CONTROL_UTILITIES& utilities = *gEngine.Utilities;
  const uint64_t selected = utilities.GetSelectedValue(control);
  utilities.PrepareLookup(&control->Record);
  const bool snap = IsDefaultMarkShown(control->Record.Type == ENGINE_CONTROL_NUMERIC);

  uint64_t value = first;
  uint64_t previousMeaning = 0;
  bool more = true;
  for (size_t step = 0; step < limit && more; ++step) {
    if (snap && !SnapToDefaultOption(control, &value)) break;
    const OfferedValue offered = DescribeValue(control, value);
    if (step == 0 || offered.Meaning != previousMeaning) visit(offered);
    previousMeaning = offered.Meaning;
    value = utilities.StepValue(value, control, ENGINE_NAVIGATE_NEXT, &more);
  }
  utilities.SelectValue(control, selected);
}
