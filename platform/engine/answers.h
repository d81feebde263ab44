// The engine's numbered items, values and checks. An answer comes from, in this order: SetAnswer, the engine's own
// state, the verdict of the item or form in question, the form set's answers, and the engine's defaults.
#pragma once

#include "platform/engine/session.h"

namespace engine {

EFI_STATUS GetItem(ENGINE_NUMBER number, void** item);
uint64_t GetValue(ENGINE_NUMBER number, uint64_t first, uint64_t second, uint64_t third);
uint64_t SetValue(ENGINE_NUMBER number, uint64_t value, uint64_t first, uint64_t second);

void SetAnswer(ENGINE_NUMBER number, uint64_t answer);
// Drops what was worked out for this session.
void ForgetAnswers();

// A zero-terminated array of keys that lasts as long as the session.
Result<const uint32_t*> ResolveQuestions(std::span<const QuestionName> names);

}  // namespace engine
