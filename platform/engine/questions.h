// What a question is right now: its condition, its value, the values next to it and how they read.
#pragma once

#include <string_view>

#include "platform/engine/session.h"

namespace engine {

// The item that a record was compiled from; a plain one for records that others made.
const Item& ItemOf(const ENGINE_CONTROL_RECORD& record);

inline bool IsSelection(const ENGINE_CONTROL_RECORD& record) {
  return record.Type == ENGINE_CONTROL_ONE_OF || record.Type == ENGINE_CONTROL_CHECK_BOX;
}

ENGINE_CONDITION ConditionOf(const ENGINE_CONTROL_RECORD* record);
// False for an option that is listed but cannot be chosen.
bool IsAvailable(const ENGINE_CONTROL_RECORD& record, uint64_t value);

Field FieldOf(const ENGINE_CONTROL_RECORD& record);
uint64_t StoredValue(const ENGINE_CONTROL_RECORD& record);
// Stores the value and runs the question's callback.
EFI_STATUS ChangeValue(const ENGINE_CONTROL_RECORD& record, uint64_t value);
void RunCallback(const ENGINE_CONTROL_RECORD& record, uint32_t action);

// The following work on selections and numbers alike.
size_t CountValues(ENGINE_CONTROL_OBJECT* control, uint64_t* first);
uint64_t StepValue(uint64_t value, ENGINE_CONTROL_OBJECT* control, ENGINE_NAVIGATION direction, bool* more);
void FormatValue(const ENGINE_CONTROL_RECORD& record, uint64_t value, bool withUnit, std::span<char16_t> text);

// The value of a numeric question that comes closest to what the user typed.
uint64_t ParseValue(const ENGINE_CONTROL_RECORD& record, std::u16string_view typed);

}  // namespace engine
