// The dialog that asks for several labelled texts at once.
#pragma once

#include <cstdint>
#include <span>

#include "record/gui_dialog.h"
#include "record/gui_graphics.h"
#include "uefi/base.h"

inline constexpr uint32_t GUI_WND_INPUT_FORM = 0x19370000;
inline constexpr uint32_t GUI_WND_INPUT_FORM_FIRST_FIELD = 0x19372000;

// After Ok the editable fields hold their new texts. Otherwise the answer is EFI_ABORTED, or EFI_OUT_OF_RESOURCES, and
// nothing has changed.
EFI_STATUS CtlRunInputForm(TextRef title, std::span<const INPUT_FORM_FIELD> fields);
