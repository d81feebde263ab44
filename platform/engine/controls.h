// The control classes: the life of a control object, and what each type does with a key.
#pragma once

#include "platform/engine/session.h"

namespace engine {

// By item number, from ENGINE_ITEM_CONTROL_METHODS on.
ENGINE_CONTROL_METHODS* ControlMethods(ENGINE_NUMBER item);

// Builds up an object whose record is in place; frees what it owns.
EFI_STATUS InitializeControl(ENGINE_CONTROL_OBJECT* control);
EFI_STATUS ResetControl(ENGINE_CONTROL_OBJECT* control);
EFI_STATUS ReleaseControl(void* control, bool freeMemory);

// Makes objects show what their stores hold.
void SyncControl(ENGINE_CONTROL_OBJECT* control);
void SyncAllControls();

uint64_t GetSelectedValue(ENGINE_CONTROL_OBJECT* control);
EFI_STATUS SelectValue(ENGINE_CONTROL_OBJECT* control, uint64_t value);

// The key as scan code << 16 | character; 0 for other actions, and for keys that are meant for the window system.
uint32_t KeyOf(const ENGINE_ACTION_RECORD& action);
// +1 or -1 for the keys that step a value, else 0.
int StepOf(uint32_t key);
// Types a digit or a backspace into a buffer of `size` characters. False for any other key.
bool TypeDigit(uint32_t key, bool& editing, std::span<char16_t> buffer);

}  // namespace engine
