// What the option-selection dialog offers for a question: one row for each value.
#pragma once

#include <cstdint>

#include "lib/pool.h"
#include "protocol/setup_engine.h"

struct OPTION_POPUP_ROW {
  uint64_t Value;
  char16_t Text[64];  // of a number: empty until FormatOptionRow
  bool Marked;        // it cannot be chosen
};
static_assert(sizeof(OPTION_POPUP_ROW) == 144);

struct OptionRows {
  PoolArray<OPTION_POPUP_ROW> Rows;
  int32_t Current = 0;  // the row of the question's present value, or the first
};

// EFI_UNSUPPORTED for a control that is no one-of, check box or number; EFI_NOT_FOUND when it offers nothing.
Result<OptionRows> LoadOptionRows(ENGINE_CONTROL_OBJECT* control);

// A range can have thousands of rows, so each gets its text only when it is needed.
void FormatOptionRow(ENGINE_CONTROL_OBJECT* control, OPTION_POPUP_ROW& row);
