// The opcodes of composed controls. The engine's records point at them, so they stay where they are until
// FreeEmittedIfr. Every emitter answers null when memory is short.
#pragma once

#include <cstdint>

#include "protocol/setup_engine.h"

// A one-of with this prompt offers the installed themes.
inline constexpr uint16_t kThemeChoicePromptId = 2339;

const EFI_IFR_OP_HEADER* BlankSubtitle();
const EFI_IFR_OP_HEADER* EmitSubtitle(uint16_t prompt);
const EFI_IFR_OP_HEADER* EmitText(uint16_t prompt, uint16_t secondText);
const EFI_IFR_OP_HEADER* EmitRef(uint16_t prompt, uint16_t help, uint16_t formId);
const EFI_IFR_OP_HEADER* EmitActionRef(uint16_t prompt, uint16_t help, const ENGINE_EXEC_ACTION& action);
// Stored in the theme setting. Also null for a width other than 1 to 8 bytes.
const EFI_IFR_OP_HEADER* EmitDynamicOneOf(uint16_t prompt, uint16_t help, uint16_t width);

void FreeEmittedIfr();
