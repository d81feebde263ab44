// What the dashboard reads about a question, by its key. A key that names nothing has empty texts and cannot be used.
#pragma once

#include <span>

#include "record/gui_question.h"

inline constexpr uint64_t kQuestionUnusable =
    QUESTION_ACCESS_GRAYED | QUESTION_ACCESS_SUPPRESSED | QUESTION_ACCESS_LOCKED;

// Whether the question exists and has none of these access flags.
bool QuestionIsFreeOf(QUESTION_KEY key, uint64_t access);

// The prompt keeps its column separators; the value, of a text statement, loses its leading blanks.
void CopyQuestionPrompt(QUESTION_KEY key, std::span<char16_t> buffer);
void CopyQuestionValue(QUESTION_KEY key, std::span<char16_t> buffer);

// Turns blanks into line feeds so that no line has more than `limit` characters. It gives up at a longer word.
void WrapAtBlanks(char16_t* text, size_t limit);
