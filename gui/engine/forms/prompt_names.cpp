#include "gui/engine/forms/prompt_names.h"

#include "gui/engine/forms/engine_model.h"
#include "lib/strings.h"

constinit PREDEFINED_NAMES gPredefinedNames{};

namespace {

// Null for an ordinary id.
const char16_t* PredefinedName(uint16_t id) {
  const bool inTable = id >= kEnginePredefinedIdBase && id - kEnginePredefinedIdBase < gPredefinedNames.Count;
  return inTable && gPredefinedNames.Names != nullptr ? gPredefinedNames.Names[id - kEnginePredefinedIdBase] : nullptr;
}

}  // namespace

bool MatchPromptName(const char16_t* name, EFI_HII_HANDLE handle, uint16_t stringId) {
  const PoolPtr<char16_t> english = FormFetchString(handle, stringId, kEngineEnglish);
  return english && TextView(english.Get()).starts_with(TextView(name));
}

bool PageMatchesId(const ENGINE_PAGE_OBJECT* page, uint16_t id) {
  const char16_t* name = PredefinedName(id);
  return name != nullptr ? MatchPromptName(name, page->Record.Handle, page->Record.TitleId) : id == page->Record.FormId;
}

bool ControlMatchesId(const ENGINE_CONTROL_OBJECT* control, uint16_t id) {
  const char16_t* name = PredefinedName(id);
  const uint16_t prompt = ControlValueId(&control->Record);
  return name != nullptr ? MatchPromptName(name, control->Record.Handle, prompt) : id == prompt;
}
