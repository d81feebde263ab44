#include "gui/engine/composer/page_lookup.h"

#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/engine_model.h"
#include "gui/engine/forms/prompt_names.h"

namespace {

std::span<ENGINE_PAGE_OBJECT*> Pages() {
  return gEngine.App != nullptr ? gEngine.App->AllPages() : std::span<ENGINE_PAGE_OBJECT*>();
}

}  // namespace

ENGINE_ITEM_LIST* GetPageById(uint16_t formId, ENGINE_PAGE_OBJECT** page) {
  if (formId == 0) return nullptr;
  for (ENGINE_PAGE_OBJECT* candidate : Pages()) {
    if (!PageMatchesId(candidate, formId)) continue;
    if (page != nullptr) *page = candidate;
    return PageFirstItemList(candidate);
  }
  return nullptr;
}

ENGINE_ITEM_LIST* GetFavoritesPage() { return GetPageById(kEngineFavoritesFormId); }

std::span<ENGINE_CONTROL_OBJECT*> FindControlsByKey(uint32_t pageIndex, uint16_t key) {
  const ENGINE_ITEM_LIST* list = PageFirstItemList(FormPageObject(pageIndex));
  if (list == nullptr) return {};
  const std::span<ENGINE_CONTROL_OBJECT*> controls = list->All();

  size_t first = 0;
  while (first < controls.size() && !ControlMatchesId(controls[first], key)) ++first;
  size_t end = first;
  for (; end < controls.size() && ControlMatchesId(controls[end], key); ++end) {
    constexpr uint64_t kBelowPosition = (uint64_t{1} << ENGINE_USER_POSITION_SHIFT) - 1;
    controls[end]->UserWord = (controls[end]->UserWord & kBelowPosition) | end << ENGINE_USER_POSITION_SHIFT;
  }
  return controls.subspan(first, end - first);
}

std::span<ENGINE_CONTROL_OBJECT*> FindControlsByKeyEx(uint16_t formId, uint16_t key, ENGINE_PAGE_OBJECT** page) {
  const std::span<ENGINE_PAGE_OBJECT*> pages = Pages();
  for (uint32_t index = 0; index < pages.size(); ++index) {
    if (!PageMatchesId(pages[index], formId)) continue;
    const std::span<ENGINE_CONTROL_OBJECT*> found = FindControlsByKey(index, key);
    if (found.empty()) continue;
    if (page != nullptr) *page = pages[index];
    return found;
  }
  return {};
}
