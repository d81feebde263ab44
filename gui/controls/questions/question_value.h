// A question's value as the form model reports it, released when it goes out of scope.
#pragma once

#include <span>

#include "gui/engine/forms/form_model.h"
#include "gui/engine/strings/string_table.h"

// A key that names nothing gives an empty record.
struct ScopedQuestionValue : QUESTION_VALUE {
  explicit ScopedQuestionValue(QUESTION_KEY key) : QUESTION_VALUE{} {
    FormGetQuestionValue(key, this, /*withDetails=*/true);
  }
  ScopedQuestionValue(const ScopedQuestionValue&) = delete;
  ScopedQuestionValue& operator=(const ScopedQuestionValue&) = delete;
  ~ScopedQuestionValue() { FormFreeQuestionValue(this); }

  // Of a one-of or a check box. False, and the buffer untouched, when there is no such option.
  bool CopyOptionText(uint64_t index, std::span<char16_t> buffer) const {
    if (index >= Count || Options.StringIds == nullptr) return false;
    const uint64_t id = Options.StringIds[index];
    buffer[0] = 0;
    if (IsOwnStringId(id)) {
      GuiGetString(id, buffer.data(), buffer.size());
    } else {
      FormGetEngineString(static_cast<uint16_t>(id), buffer.data(), buffer.size(), Handle);
    }
    return true;
  }
};
