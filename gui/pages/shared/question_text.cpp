#include "gui/pages/shared/question_text.h"

#include "gui/controls/questions/question_value.h"
#include "gui/engine/forms/form_model.h"
#include "lib/strings.h"

bool QuestionIsFreeOf(QUESTION_KEY key, uint64_t access) {
  QUESTION_INFO info;
  return key != 0 && !IsError(FormGetQuestionInfo(key, &info)) && (info.Access & access) == 0;
}

void CopyQuestionPrompt(QUESTION_KEY key, std::span<char16_t> buffer) {
  buffer[0] = 0;
  QUESTION_INFO info;
  if (key == 0 || IsError(FormGetQuestionInfo(key, &info))) return;
  FormGetEngineString(static_cast<uint16_t>(info.PromptId), buffer.data(), buffer.size(), info.Handle);
}

void CopyQuestionValue(QUESTION_KEY key, std::span<char16_t> buffer) {
  const ScopedQuestionValue value(key);
  std::u16string_view text = TextView(value.Kind == QUESTION_KIND_TEXT ? value.Text : nullptr);
  while (text.starts_with(u' ')) text.remove_prefix(1);
  StrCopy(buffer, text);
}

void WrapAtBlanks(char16_t* text, size_t limit) {
  for (std::u16string_view rest = text; rest.size() >= limit; rest = text) {
    const size_t blank = rest.rfind(u' ', limit);
    if (blank == 0 || blank == std::u16string_view::npos || blank + 1 == rest.size()) return;
    text[blank] = u'\n';
    text += blank + 1;
  }
}
