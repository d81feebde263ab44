#include "gui/pages/page_view/page_values.h"

#include <algorithm>

#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/engine_model.h"
#include "lib/bytes.h"
#include "lib/pool.h"

FOCUS_KEY ControlFocusKey(const ENGINE_CONTROL_OBJECT* control) {
  const ENGINE_CONTROL_RECORD& record = control->Record;
  const uint32_t storage = record.StoreIndex + (uint32_t{gEngine.Utilities->GetValueOffset(record.Opcode)} << 16);
  return FOCUS_KEY{storage} << 32 | uint32_t{ControlValueId(&record)} << 16 | record.PageIndex;
}

uint32_t PageValuesChecksum(const ENGINE_ITEM_LIST* items) {
  if (items == nullptr) return 0;
  const ENGINE_CONTROL_UTILITIES& utilities = *gEngine.Utilities;
  size_t size = 0;
  for (const ENGINE_CONTROL_OBJECT* control : items->All()) size += 1 + utilities.GetValueWidth(&control->Record);
  const Result<PoolBytes> bytes = PoolBytes::Allocate(size);
  if (!bytes) return 0;

  // The engine judges a condition in the light of the current page.
  const uint32_t currentPage = gEngine.App->CurrentPage;
  uint8_t* next = bytes->data();
  for (const ENGINE_CONTROL_OBJECT* control : items->All()) {
    const ENGINE_CONTROL_RECORD& record = control->Record;
    const size_t width = utilities.GetValueWidth(&record);
    gEngine.App->CurrentPage = record.PageIndex;
    *next++ = utilities.GetCondition(&record);
    if (width != 0) utilities.ReadValue(record.StoreIndex, utilities.GetValueOffset(record.Opcode), width, next);
    next += width;
  }
  gEngine.App->CurrentPage = currentPage;
  return Crc32(bytes->Bytes());
}

ENGINE_TAB_LIST* EngineTabList() { return PointerAt<ENGINE_TAB_LIST>(EngineQuery(ENGINE_QUERY_TAB_BAR)); }

std::span<const ENGINE_TAB_ENTRY> EngineTabs() {
  const ENGINE_TAB_LIST* tabs = EngineTabList();
  if (tabs == nullptr) return {};
  return {tabs->Entries, std::min<size_t>(tabs->Count, ENGINE_TAB_LIST::kMaxTabs)};
}
