// The dialog that asks for several labelled texts at once.
#pragma once

#include <cstdint>
#include <span>

#include "record/gui_graphics.h"
#include "uefi/base.h"

inline constexpr uint32_t GUI_WND_INPUT_FORM = 0x19370000;
inline constexpr uint32_t GUI_WND_INPUT_FORM_FIRST_FIELD = 0x19372000;

struct INPUT_FORM_FIELD {
  const char16_t* Label;
  char16_t* Text;
  int32_t MaxCharacters;  // the size of Text, terminator included
  bool Password;
  bool ReadOnly;
  bool DigitsOnly;
};
static_assert(sizeof(INPUT_FORM_FIELD) == 24);

// After Ok the editable fields hold their new texts. Otherwise the answer is EFI_ABORTED, or EFI_OUT_OF_RESOURCES, and
// nothing has changed.
EFI_STATUS CtlRunInputForm(TextRef title, std::span<const INPUT_FORM_FIELD> fields);
