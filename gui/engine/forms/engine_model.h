// Walking the setup engine's pages and controls in place. Nothing here may be kept across a refresh from the engine.
#pragma once

#include <cstdint>

#include "lib/pool.h"
#include "protocol/setup_engine.h"

uint32_t FormPageCount();
// Null for an index that names no page.
ENGINE_PAGE_RECORD* FormPageRecord(uint32_t pageIndex);
ENGINE_PAGE_OBJECT* FormPageObject(uint32_t pageIndex);
// The record at one of a page record's control offsets.
ENGINE_CONTROL_RECORD* FormControlRecord(uint32_t offset);

// The page's own controls, as opposed to the lists that the engine draws around them. Null for a null page.
ENGINE_ITEM_LIST* PageFirstItemList(const ENGINE_PAGE_OBJECT* page);

// A control's prompt string id, which also serves to identify it; 0 when it has none.
uint16_t ControlValueId(const ENGINE_CONTROL_RECORD* record);

// An engine string, by default in the current language. Null when the engine has none.
PoolPtr<char16_t> FormFetchString(EFI_HII_HANDLE handle, uint16_t id, const char16_t* language = nullptr);

// The first control record, over all pages in order, that `matches` accepts.
template <typename Predicate>
ENGINE_CONTROL_RECORD* FormFindControlRecord(Predicate matches) {
  for (uint32_t page = 0; page < FormPageCount(); ++page) {
    for (const uint32_t offset : FormPageRecord(page)->ControlOffsets()) {
      if (ENGINE_CONTROL_RECORD* record = FormControlRecord(offset); matches(*record)) return record;
    }
  }
  return nullptr;
}

// The options of a one-of or check box, as the engine lists them.
class EngineOptions {
 public:
  explicit EngineOptions(const ENGINE_CONTROL_RECORD& record);
  EngineOptions(const EngineOptions&) = delete;
  EngineOptions& operator=(const EngineOptions&) = delete;
  ~EngineOptions();

  EFI_STATUS Status() const { return status_; }
  EFI_HII_HANDLE Handle() const { return handle_; }
  uint16_t Count() const { return count_; }
  uint16_t StringId(size_t index) const { return stringIds_[index]; }
  uint64_t Value(size_t index) const { return values_[index]; }
  // Count() when no option has the value.
  uint16_t IndexOf(uint64_t value) const;

 private:
  EFI_HII_HANDLE handle_ = nullptr;
  uint16_t* stringIds_ = nullptr;
  uint64_t* values_ = nullptr;
  uint16_t count_ = 0;
  EFI_STATUS status_;
};
