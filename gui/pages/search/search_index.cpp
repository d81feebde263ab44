#include "gui/pages/search/search_index.h"

#include <algorithm>

#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/engine_model.h"
#include "gui/engine/util/strings.h"
#include "gui/pages/page_view/page_values.h"

namespace {

ENGINE_CONDITION ConditionOf(const ENGINE_CONTROL_OBJECT* control) {
  return gEngine.Utilities->GetCondition(&control->Record);
}

bool LeadsToAnotherPage(const ENGINE_CONTROL_OBJECT* control) {
  const ENGINE_CONTROL_RECORD& record = control->Record;
  return record.Type == ENGINE_CONTROL_SUBMENU && control->SubmenuStyle != ENGINE_SUBMENU_EXEC &&
         record.TargetPageIndex != record.PageIndex && ConditionOf(control) == ENGINE_CONDITION_NORMAL;
}

bool IsListed(const ENGINE_CONTROL_OBJECT* control) {
  if ((control->Record.Flags & ENGINE_RECORD_SHOWN) == 0) return false;
  const ENGINE_CONDITION condition = ConditionOf(control);
  return condition == ENGINE_CONDITION_NORMAL || condition == ENGINE_CONDITION_GRAYED;
}

}  // namespace

std::span<ENGINE_CONTROL_OBJECT*> SearchIndex::ControlsOf(uint32_t page) {
  const ENGINE_ITEM_LIST* items = PageFirstItemList(FormPageObject(page));
  if (items == nullptr) return {};
  return items->All().first(std::min<size_t>(items->ControlCount, kMaxControlsPerPage));
}

void SearchIndex::BuildSearchIndex() {
  EngineFetchItems();
  std::ranges::fill(pages_, Page{});
  entryCount_ = 0;
  textUsed_ = 0;
  for (const ENGINE_TAB_ENTRY& tab : EngineTabs()) SearchWalkForms(tab.PageIndex, 0, 0);
  for (uint16_t page = 0; page < kMaxPages; ++page) {
    if (!pages_[page].Reached) continue;
    for (ENGINE_CONTROL_OBJECT* control : ControlsOf(page)) AddPrompt(page, control);
  }
}

void SearchIndex::SearchWalkForms(uint32_t page, uint16_t parent, uint16_t depth) {
  if (page == 0 || page >= FormPageCount() || page >= kMaxPages || pages_[page].Reached) return;
  if (EngineCheck(ENGINE_CHECK_SEARCH_FORM, FormPageRecord(page)->FormId) != 0) return;
  pages_[page] = {.Reached = true, .Parent = parent, .Depth = depth};
  for (const ENGINE_CONTROL_OBJECT* control : ControlsOf(page)) {
    if (LeadsToAnotherPage(control)) {
      SearchWalkForms(control->Record.TargetPageIndex, static_cast<uint16_t>(page), depth + 1);
    }
  }
}

void SearchIndex::AddPrompt(uint16_t page, ENGINE_CONTROL_OBJECT* control) {
  const uint16_t id = ControlValueId(&control->Record);
  if (id == 0 || EngineCheck(ENGINE_CHECK_SEARCH_ITEM, id) == EFI_UNSUPPORTED) return;
  const PoolPtr<char16_t> fetched = FormFetchString(control->Record.Handle, id, kEngineEnglish);
  if (!fetched) return;
  UtilCutAtHelpMark(fetched.Get());
  UtilStrTrim(fetched.Get());

  const std::u16string_view prompt = fetched.Get();
  const std::span<char16_t> room = std::span(text_).subspan(textUsed_);
  if (prompt.empty() || prompt.size() >= room.size() || entryCount_ == kMaxEntries) return;
  textUsed_ += StrCopy(room, prompt) + 1;
  entries_[entryCount_++] = {.Control = control, .Prompt = room.data(), .PromptId = id, .Page = page};
}

void SearchIndex::Forget(const ENGINE_CONTROL_OBJECT* control) {
  for (Entry& entry : std::span(entries_, entryCount_)) {
    if (entry.Control == control) entry.Control = nullptr;
  }
}

// The deeper page is taken to be a question's home, and the others to hold shortcuts to it.
bool SearchIndex::Replaces(const Entry& candidate, const Entry& earlier) const {
  if (candidate.Control->Record.Type == ENGINE_CONTROL_MEMO) return false;
  return ConditionOf(earlier.Control) != ENGINE_CONDITION_NORMAL ||
         pages_[earlier.Page].Depth < pages_[candidate.Page].Depth;
}

size_t SearchIndex::MatchSearchWords(std::span<char16_t* const> words,
                                     std::span<ENGINE_CONTROL_OBJECT*, kMaxHits> hits) const {
  const Entry* found[kMaxHits];
  size_t count = 0;
  for (const Entry& entry : std::span(entries_, entryCount_)) {
    const auto inPrompt = [&entry](const char16_t* word) { return UtilStriStr(entry.Prompt, word) != nullptr; };
    if (entry.Control == nullptr || !std::ranges::all_of(words, inPrompt) || !IsListed(entry.Control)) continue;
    entry.Control->Record.PageIndex = entry.Page;

    const Entry** earlier = std::find_if(found, found + count, [&entry](const Entry* hit) {
      return hit->PromptId == entry.PromptId && hit->Control->Record.Handle == entry.Control->Record.Handle;
    });
    if (earlier == found + count) {
      found[count++] = &entry;
      if (count == kMaxHits) break;
    } else if (Replaces(entry, **earlier)) {
      *earlier = &entry;
    }
  }
  std::transform(found, found + count, hits.begin(), [](const Entry* hit) { return hit->Control; });
  return count;
}
