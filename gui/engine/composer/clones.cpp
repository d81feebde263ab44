#include "gui/engine/composer/clones.h"

#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/engine_model.h"
#include "record/gui_question.h"

namespace {

struct QUESTION_TO_ALT_PAGE {
  uint16_t Key;
  uint16_t Page;
  uint16_t AltPage;
  EFI_HII_HANDLE Handle;
};

// The first question of the language store that was cloned. Every clone of that store stands for it.
struct CLONED_LANGUAGE_QUESTION {
  uint32_t FormKey;  // 0 until then
  uint16_t HelpId;
  EFI_HII_HANDLE Handle;
};

constexpr size_t kAltPageCapacity = 8192;

constinit QUESTION_TO_ALT_PAGE* gAltPages = nullptr;
constinit size_t gAltPageCount = 0;
constinit CLONED_LANGUAGE_QUESTION gLanguageQuestion = {};

// A copy of a copy still names the page of the original.
uint64_t SourcePageBits(const ENGINE_CONTROL_OBJECT& source) {
  const uint64_t inherited = source.UserWord & ENGINE_USER_SOURCE_PAGE_MASK;
  const uint64_t own = uint64_t{source.Record.PageIndex} << ENGINE_USER_SOURCE_PAGE_SHIFT;
  return inherited != 0 ? inherited : own & ENGINE_USER_SOURCE_PAGE_MASK;
}

void CopySubmenuBehaviour(ENGINE_CONTROL_OBJECT& clone, const ENGINE_CONTROL_OBJECT& source) {
  clone.SubmenuStyle = source.SubmenuStyle;
  clone.Routine = source.Routine;
  clone.RoutineArgument = source.RoutineArgument;
  // A submenu that leads to its own page acts in place, and must go on doing so.
  if (source.Record.TargetPageIndex == source.Record.PageIndex) clone.Record.TargetPageIndex = clone.Record.PageIndex;
}

void CaptureLanguageQuestion(const ENGINE_CONTROL_RECORD& source) {
  const ENGINE_PAGE_OBJECT* page = FormPageObject(source.PageIndex);
  if (gLanguageQuestion.FormKey != 0 || page == nullptr) return;
  gLanguageQuestion = {.FormKey = MakeFormKey(page->Record.FormId, ControlValueId(&source)),
                       .HelpId = source.HelpId,
                       .Handle = source.Handle};
}

void CopyClonedStrings(const ENGINE_CONTROL_RECORD& clone) {
  const auto copy = [&](uint16_t from, uint16_t to, const char16_t* language) {
    if (const PoolPtr<char16_t> text = FormFetchString(gLanguageQuestion.Handle, from, language))
      gEngine.Services->SetString(clone.Handle, to, language, text.Get());
  };
  for (const ENGINE_LANGUAGE_RECORD& language : gEngine.Languages) {
    copy(static_cast<uint16_t>(gLanguageQuestion.FormKey), ControlValueId(&clone), language.Code);
    copy(gLanguageQuestion.HelpId, clone.HelpId, language.Code);
  }
}

}  // namespace

EFI_STATUS CloneControl(ENGINE_ITEM_LIST* list, ENGINE_CONTROL_OBJECT* control, bool offerToEngine) {
  if (gEngine.Utilities->GetControlKind(&control->Record) != ENGINE_KIND_NOT_CLONABLE) return EFI_SUCCESS;
  if (!offerToEngine) return EFI_ABORTED;
  gEngine.Utilities->AdoptControl(list, control);
  return EngineQuery(ENGINE_QUERY_KEEP_CLONES) != 0 ? EFI_SUCCESS : EFI_ABORTED;
}

EFI_STATUS CloneControlIntoPage(ENGINE_ITEM_LIST* target, ENGINE_CONTROL_OBJECT* control, uint64_t flags) {
  if (target == nullptr || control == nullptr) return EFI_INVALID_PARAMETER;
  if (CloneControl(target, control, /*offerToEngine=*/false) == EFI_ABORTED) return EFI_SUCCESS;
  const ENGINE_CONTROL_RECORD& source = control->Record;

  ENGINE_CONTROL_RECORD record = source;
  record.Flags |= ENGINE_RECORD_SHOWN;
  RETURN_IF_ERROR(gEngine.FrameMethods->AddControl(target, &record));
  ENGINE_CONTROL_OBJECT& clone = *target->All().back();
  clone.Record.PageIndex = static_cast<uint16_t>(target->PageIndex);
  clone.UserWord = SourcePageBits(*control) | flags;
  control->UserWord |= flags;

  if (source.Type == ENGINE_CONTROL_SUBMENU) CopySubmenuBehaviour(clone, *control);
  if ((flags & ENGINE_USER_COMPOSED) != 0)
    MapQuestionToAltPage(ControlValueId(&clone.Record), source.PageIndex, clone.Record.PageIndex, source.Handle);
  if (source.StoreIndex == ENGINE_STORE_LANGUAGE) {
    CaptureLanguageQuestion(source);
    CopyClonedStrings(clone.Record);
  }
  return EFI_SUCCESS;
}

void MapQuestionToAltPage(uint16_t key, uint16_t page, uint16_t altPage, EFI_HII_HANDLE handle) {
  if (gAltPages == nullptr)
    gAltPages = static_cast<QUESTION_TO_ALT_PAGE*>(AllocateZeroPool(kAltPageCapacity * sizeof *gAltPages));
  if (gAltPages == nullptr || gAltPageCount == kAltPageCapacity) return;
  gAltPages[gAltPageCount++] = {.Key = key, .Page = page, .AltPage = altPage, .Handle = handle};
}

uint16_t FindAltPage(uint16_t key, uint16_t page) {
  for (const QUESTION_TO_ALT_PAGE& entry : std::span(gAltPages, gAltPageCount)) {
    if (entry.Key == key) return entry.Page == page ? entry.AltPage : entry.Page;
  }
  return 0;
}

void ResetClones() {
  FreePool(std::exchange(gAltPages, nullptr));
  gAltPageCount = 0;
  gLanguageQuestion = {};
}
