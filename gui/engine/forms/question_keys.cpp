// From question keys and form ids to the engine's records and objects.
#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/form_model.h"

namespace {

bool IsVisible(const ENGINE_CONTROL_RECORD* record) { return FormMapControlKind(record) != QUESTION_KIND_HIDDEN; }

// The position of the page's `index`-th visible control; `count` when there are fewer.
template <typename RecordAt>
size_t PositionOfVisible(size_t count, uint32_t index, RecordAt recordAt) {
  for (size_t position = 0; position < count; ++position) {
    if (IsVisible(recordAt(position)) && index-- == 0) return position;
  }
  return count;
}

// FormPageCount() when no page has the form id.
uint32_t PageIndexOfForm(uint16_t formId) {
  uint32_t page = 0;
  while (page < FormPageCount() && FormPageRecord(page)->FormId != formId) ++page;
  return page;
}

}  // namespace

QUESTION_KIND FormMapControlKind(const ENGINE_CONTROL_RECORD* record) {
  switch (record->Type) {
    case ENGINE_CONTROL_SUBMENU: return QUESTION_KIND_SUBMENU;
    case ENGINE_CONTROL_LABEL:
    case ENGINE_CONTROL_MEMO: return QUESTION_KIND_STATIC;
    case ENGINE_CONTROL_TEXT: return QUESTION_KIND_TEXT;
    case ENGINE_CONTROL_DATE: return QUESTION_KIND_DATE;
    case ENGINE_CONTROL_TIME: return QUESTION_KIND_TIME;
    case ENGINE_CONTROL_ONE_OF: return QUESTION_KIND_ONE_OF;
    case ENGINE_CONTROL_CHECK_BOX: return QUESTION_KIND_CHECK;
    case ENGINE_CONTROL_NUMERIC: return QUESTION_KIND_NUMERIC;
    case ENGINE_CONTROL_STRING:
    case ENGINE_CONTROL_PASSWORD: return QUESTION_KIND_STRING;
    case ENGINE_CONTROL_ACTION:
      return gEngine.Utilities->GetCondition(record) == ENGINE_CONDITION_NORMAL ? QUESTION_KIND_ACTION
                                                                                : QUESTION_KIND_HIDDEN;
    default: return QUESTION_KIND_HIDDEN;
  }
}

ENGINE_CONTROL_RECORD* FormGetControl(QUESTION_KEY key, uint32_t partner) {
  const ENGINE_PAGE_RECORD* page = FormPageRecord(QuestionKeyPage(key));
  if (page == nullptr) return nullptr;
  const std::span<const uint32_t> offsets = page->ControlOffsets();
  const auto recordAt = [&](size_t position) { return FormControlRecord(offsets[position]); };
  const size_t position = PositionOfVisible(offsets.size(), QuestionKeyIndex(key), recordAt) + partner;
  return position < offsets.size() ? recordAt(position) : nullptr;
}

ENGINE_CONTROL_OBJECT* FormGetPageControl(QUESTION_KEY key) {
  const ENGINE_ITEM_LIST* list = PageFirstItemList(FormPageObject(QuestionKeyPage(key)));
  if (list == nullptr) return nullptr;
  const size_t position = PositionOfVisible(list->ControlCount, QuestionKeyIndex(key),
                                            [&](size_t at) { return &list->Controls[at]->Record; });
  return position < list->ControlCount ? list->Controls[position] : nullptr;
}

uint32_t FormFindPageByFormId(uint16_t formId) {
  const uint32_t pageIndex = PageIndexOfForm(formId);
  const ENGINE_PAGE_RECORD* page = FormPageRecord(pageIndex);
  if (page == nullptr) return 0;
  uint32_t visible = 0;
  for (const uint32_t offset : page->ControlOffsets()) visible += IsVisible(FormControlRecord(offset)) ? 1 : 0;
  return MakeQuestionKey(pageIndex, visible);
}

uintptr_t FormGetPageTitle(uint16_t formId, bool asText) {
  const ENGINE_PAGE_RECORD* page = FormPageRecord(PageIndexOfForm(formId));
  if (page == nullptr) return 0;
  char16_t* text = nullptr;
  if (!asText) return page->TitleId;
  FormGetEngineString(page->TitleId, static_cast<void*>(&text), 0, page->Handle);
  return AddressOf(text);
}

QUESTION_KEY FormFindQuestionKey(uint32_t formKey) {
  const uint32_t pageIndex = PageIndexOfForm(FormKeyFormId(formKey));
  const ENGINE_PAGE_RECORD* page = FormPageRecord(pageIndex);
  if (formKey == 0 || page == nullptr) return 0;

  // Variants of one question stand next to each other under the same prompt, and at most one of them is usable.
  std::optional<QUESTION_KEY> firstMatch;
  uint32_t index = 0;
  for (const uint32_t offset : page->ControlOffsets()) {
    const ENGINE_CONTROL_RECORD* record = FormControlRecord(offset);
    if (!IsVisible(record)) continue;
    const QUESTION_KEY key = MakeQuestionKey(pageIndex, index++);
    if (((ControlValueId(record) ^ formKey) & kFormKeyPromptMask) != 0) {
      if (firstMatch) break;
      continue;
    }
    if (gEngine.Utilities->GetCondition(record) == ENGINE_CONDITION_NORMAL) return key;
    if (!firstMatch) firstMatch = key;
  }
  return firstMatch.value_or(0);
}
