#include "gui/engine/forms/engine_model.h"

#include "gui/engine/binding/binding.h"
#include "lib/pool.h"

uint32_t FormPageCount() { return gEngine.PageOffsets != nullptr ? gEngine.PageOffsets->Count : 0; }

ENGINE_PAGE_RECORD* FormPageRecord(uint32_t pageIndex) {
  if (pageIndex >= FormPageCount()) return nullptr;
  return reinterpret_cast<ENGINE_PAGE_RECORD*>(gEngine.PageData + gEngine.PageOffsets->Offsets()[pageIndex]);
}

ENGINE_PAGE_OBJECT* FormPageObject(uint32_t pageIndex) {
  return gEngine.App != nullptr && pageIndex < gEngine.App->PageCount ? gEngine.App->Pages[pageIndex] : nullptr;
}

ENGINE_CONTROL_RECORD* FormControlRecord(uint32_t offset) {
  return reinterpret_cast<ENGINE_CONTROL_RECORD*>(gEngine.ControlData + offset);
}

ENGINE_ITEM_LIST* PageFirstItemList(const ENGINE_PAGE_OBJECT* page) {
  if (page == nullptr) return nullptr;
  for (ENGINE_ITEM_LIST* list : std::span(page->Lists, page->ListCount)) {
    if (list->Owner == 0) return list;
  }
  return nullptr;
}

uint16_t ControlValueId(const ENGINE_CONTROL_RECORD* record) {
  if (record == nullptr || record->Opcode == nullptr) return 0;
  switch (record->Type) {
    case ENGINE_CONTROL_TEXT: return gEngine.Utilities->GetTextPromptId(record->Opcode);
    case ENGINE_CONTROL_MEMO: return gEngine.Utilities->GetMemoPromptId(record->Opcode);
    default: return gEngine.Utilities->GetPromptId(record->Opcode);
  }
}

PoolPtr<char16_t> FormFetchString(EFI_HII_HANDLE handle, uint16_t id, const char16_t* language) {
  return PoolPtr(gEngine.Services->GetString(handle, id, language));
}

EngineOptions::EngineOptions(const ENGINE_CONTROL_RECORD& record)
    : status_(gEngine.Utilities->GetOptions(&record, &handle_, &stringIds_, &values_, &count_, nullptr, nullptr)) {
  if (IsError(status_)) count_ = 0;
}

EngineOptions::~EngineOptions() {
  FreePool(stringIds_);
  FreePool(values_);
}

uint16_t EngineOptions::IndexOf(uint64_t value) const {
  uint16_t index = 0;
  while (index < count_ && values_[index] != value) ++index;
  return index;
}
