// The form model on top of the real setup engine. The window system is left out: posted messages are only recorded.
#pragma once

#include <vector>

#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/form_model.h"
#include "platform/engine/tests/engine_fixture.h"

struct PostedMessage {
  uint32_t Id;
  uint64_t P1;
  uint64_t P2;

  bool operator==(const PostedMessage&) const = default;
};

extern std::vector<PostedMessage> gPosted;

class FormsFixture : public EngineFixture {
 protected:
  // Opens the engine on the forms and binds to it, with journalling on.
  explicit FormsFixture(const forms::FormSet& forms);
  ~FormsFixture() override;

  static QUESTION_KEY KeyOf(uint16_t formId, const char16_t* prompt) {
    return FormFindQuestionKey(formId << 16 | Context().StringId(prompt));
  }

  static EFI_STATUS Set(QUESTION_KEY key, uint64_t current) {
    QUESTION_VALUE value{};
    value.Key = key;
    value.Current = current;
    return FormSetQuestionValue(nullptr, &value);
  }
};
