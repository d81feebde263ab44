#include "gui/engine/composer/composer.h"

#include <algorithm>

#include "gui/engine/binding/binding.h"
#include "gui/engine/composer/clones.h"
#include "gui/engine/composer/ifr_emitter.h"
#include "gui/engine/composer/new_pages.h"
#include "gui/engine/composer/page_lookup.h"
#include "gui/engine/forms/engine_model.h"
#include "gui/engine/forms/prompt_names.h"
#include "gui/engine/window/window.h"
#include "protocol/setup_services.h"

namespace {

// The forms in which the engine keeps controls of its own making.
constexpr uint16_t kEngineManagedForms[] = {0x2713, 0x2714, 0x2718};
constexpr size_t kMaxPageLinks = 8;

bool IsExcluded(const ENGINE_CONTROL_OBJECT& control) { return (control.UserWord & ENGINE_USER_EXCLUDED) != 0; }

void Exclude(std::span<ENGINE_CONTROL_OBJECT*> controls) {
  for (ENGINE_CONTROL_OBJECT* control : controls) control->UserWord |= ENGINE_USER_EXCLUDED;
}

// The memo behind such a control describes it, and so stays behind with it.
void ExcludeUnclonableControls(ENGINE_ITEM_LIST& list) {
  for (uint32_t position = 0; position < list.ControlCount; ++position) {
    if (CloneControl(&list, list.Controls[position], /*offerToEngine=*/true) != EFI_ABORTED) continue;
    const std::span<ENGINE_CONTROL_OBJECT*> rest = list.All().subspan(position);
    Exclude(rest.first(rest.size() > 1 && rest[1]->Record.Type == ENGINE_CONTROL_MEMO ? 2 : 1));
  }
}

// The first position from `position` on whose control does (`matching`) or does not match the key; else the count.
uint32_t Seek(const ENGINE_ITEM_LIST& list, uint32_t position, uint16_t key, bool matching) {
  while (position < list.ControlCount && ControlMatchesId(list.Controls[position], key) != matching) ++position;
  return position;
}

const ENGINE_EXEC_ACTION* FindAction(uint16_t id) {
  const auto* action = EngineItem<const ENGINE_EXEC_ACTION>(ENGINE_ITEM_ACTION_LIST);
  for (; action != nullptr && action->Id != 0; ++action) {
    if (action->Id == id) return action;
  }
  return nullptr;
}

// The page menus name the tabs, which the page links have just replaced.
void ComposerRefreshControls() {
  EngineCheck(ENGINE_QUERY_TAB_BAR, 0);
  for (const ENGINE_PAGE_OBJECT* page : gEngine.App->AllPages()) {
    const ENGINE_ITEM_LIST* list = PageFirstItemList(page);
    if (list == nullptr) continue;
    for (ENGINE_CONTROL_OBJECT* control : list->All()) {
      if (gEngine.Utilities->GetControlKind(&control->Record) != ENGINE_KIND_PAGE_MENU) continue;
      gEngine.FrameMethods->ResetControl(control);
      gEngine.FrameMethods->InitializeControl(control);
      gEngine.Utilities->ReloadControl(control, &page->Record);
      break;
    }
  }
}

// One walk through the descriptor table.
class Composer {
 public:
  Composer(NewPages pages, PoolArray<uint32_t> selected) : pages_(std::move(pages)), selected_(std::move(selected)) {}

  void Apply(const PAGE_DESCRIPTOR& step);
  void Commit();

 private:
  void SelectPage(uint16_t formId, uint16_t titleId, bool makeCurrent);
  void AddPageLink(uint16_t formId);
  void AppendToTarget(const PAGE_DESCRIPTOR& step);
  void ComposerAddAction(uint16_t id, uint16_t prompt, uint16_t help);
  void CopyQuestion(uint16_t formId, uint16_t indexOrKey, uint16_t count);
  void CopyByKey(uint16_t formId, uint16_t key, bool excludeSources);
  void ComposerCopyRange(PAGE_DESCRIPTOR_KIND kind, uint16_t formId, uint16_t startKey, uint16_t endKey);
  void CopyPositions(const ENGINE_ITEM_LIST& source, uint32_t first, uint32_t end);

  NewPages pages_;
  PoolArray<uint32_t> selected_;  // the index of every page that has been the target
  size_t selectedCount_ = 0;
  ENGINE_ITEM_LIST* target_ = nullptr;
  uint16_t targetForm_ = 0;
  ENGINE_PAGE_LINK* links_ = nullptr;  // the engine's, once it has been replaced
};

void Composer::Apply(const PAGE_DESCRIPTOR& step) {
  switch (step.Kind) {
    case PAGE_DESC_SELECT_PAGE: SelectPage(step.W1, step.W2, step.W3 == PAGE_DESCRIPTOR::kMakeCurrent); break;
    case PAGE_DESC_PAGE_LINK: AddPageLink(step.W1); break;
    case PAGE_DESC_EXCLUDE: Exclude(FindControlsByKeyEx(step.W1, step.W2)); break;
    default:
      if (target_ != nullptr) AppendToTarget(step);
  }
}

void Composer::AppendToTarget(const PAGE_DESCRIPTOR& step) {
  switch (step.Kind) {
    case PAGE_DESC_STATEMENT: pages_.AppendStatement(target_, ENGINE_CONTROL_MEMO, BlankSubtitle()); break;
    case PAGE_DESC_SUBTITLE: pages_.AppendStatement(target_, ENGINE_CONTROL_MEMO, EmitSubtitle(step.W2)); break;
    case PAGE_DESC_TEXT: pages_.AppendStatement(target_, ENGINE_CONTROL_TEXT, EmitText(step.W2, step.W3)); break;
    case PAGE_DESC_DYNAMIC_ONE_OF:
      pages_.AppendStatement(target_, ENGINE_CONTROL_ONE_OF, EmitDynamicOneOf(step.W2, step.W3, step.W1));
      break;
    case PAGE_DESC_REF: pages_.AppendRef(target_, EmitRef(step.W2, step.W3, step.W1)); break;
    case PAGE_DESC_ACTION: ComposerAddAction(step.W1, step.W2, step.W3); break;
    case PAGE_DESC_COPY_QUESTION: CopyQuestion(step.W1, step.W2, step.W3); break;
    case PAGE_DESC_COPY_BEFORE_END:
    case PAGE_DESC_COPY_AFTER_START:
    case PAGE_DESC_COPY_INCLUSIVE: ComposerCopyRange(step.Kind, step.W1, step.W2, step.W3); break;
    default: break;
  }
}

void Composer::SelectPage(uint16_t formId, uint16_t titleId, bool makeCurrent) {
  if (target_ != nullptr && formId == targetForm_) return;
  targetForm_ = formId;
  target_ = titleId == 0 ? GetPageById(formId) : nullptr;
  if (target_ == nullptr) target_ = pages_.ComposerCreatePage(formId, titleId);
  if (target_ == nullptr) return;
  if (makeCurrent) gEngine.App->CurrentPage = target_->PageIndex;
  selected_[selectedCount_++] = target_->PageIndex;
}

void Composer::AddPageLink(uint16_t formId) {
  if (links_ == nullptr) {
    links_ = static_cast<ENGINE_PAGE_LINK*>(AllocateZeroPool(kMaxPageLinks * sizeof *links_));
    if (links_ == nullptr) return;
    FreePool(PointerAt(EngineQuery(ENGINE_QUERY_PAGE_LINK_TABLE)));
    EngineCheck(ENGINE_QUERY_PAGE_LINK_TABLE, AddressOf(links_));
    EngineCheck(ENGINE_QUERY_PAGE_LINK_COUNT, 0);
    EngineCheck(ENGINE_QUERY_PAGE_LINK_FLAG, 1);
  }
  const uint64_t count = EngineQuery(ENGINE_QUERY_PAGE_LINK_COUNT);
  if (count >= kMaxPageLinks) return;

  ENGINE_PAGE_LINK& link = links_[count];
  link = {.FormSetGuid = gSetupFormSetGuid, .FormId = formId, .Handle = gEngine.DynamicHandle};
  ENGINE_PAGE_OBJECT* page = nullptr;
  if (const ENGINE_ITEM_LIST* list = GetPageById(formId, &page)) {
    link.FormId = page->Record.FormId;  // the engine would not know a pre-defined name
    link.Handle = page->Record.Handle;
    page->Record.Hidden = 0;
    if (ENGINE_PAGE_RECORD* record = pages_.RecordOf(list->PageIndex)) record->Hidden = 0;
  }
  EngineCheck(ENGINE_QUERY_PAGE_LINK_COUNT, count + 1);
}

void Composer::ComposerAddAction(uint16_t id, uint16_t prompt, uint16_t help) {
  const ENGINE_EXEC_ACTION* action = FindAction(id);
  if (action == nullptr) return;
  if (IsError(pages_.AppendStatement(target_, ENGINE_CONTROL_SUBMENU, EmitActionRef(prompt, help, *action)))) return;
  ENGINE_CONTROL_OBJECT& control = *target_->All().back();
  control.SubmenuStyle = ENGINE_SUBMENU_EXEC;
  control.Routine = action->Routine;
  control.RoutineArgument = action->Argument != 0 ? action->Argument : ENGINE_EXEC_REF::kTag;
}

// The end is fixed beforehand, since source and target may be the same page.
void Composer::CopyPositions(const ENGINE_ITEM_LIST& source, uint32_t first, uint32_t end) {
  end = std::min(end, source.ControlCount);
  for (uint32_t position = first; position < end; ++position) {
    if (!IsExcluded(*source.Controls[position])) pages_.AppendClone(target_, source, position);
  }
}

void Composer::CopyQuestion(uint16_t formId, uint16_t indexOrKey, uint16_t count) {
  const bool all = indexOrKey == PAGE_DESCRIPTOR::kAllControls;
  if (!all && (count == 0 || count == PAGE_DESCRIPTOR::kByKeyAndExclude)) {
    CopyByKey(formId, indexOrKey, /*excludeSources=*/count != 0);
  } else if (const ENGINE_ITEM_LIST* source = GetPageById(formId)) {
    CopyPositions(*source, all ? 0 : indexOrKey, all ? source->ControlCount : indexOrKey + count);
  }
}

// What is asked for by name is copied even when it is excluded from ranges.
void Composer::CopyByKey(uint16_t formId, uint16_t key, bool excludeSources) {
  ENGINE_PAGE_OBJECT* page = nullptr;
  const std::span<ENGINE_CONTROL_OBJECT*> found = FindControlsByKeyEx(formId, key, &page);
  if (found.empty()) return;
  const ENGINE_ITEM_LIST& source = *PageFirstItemList(page);
  const auto first = static_cast<uint32_t>(found.front()->UserWord >> ENGINE_USER_POSITION_SHIFT);
  for (uint32_t i = 0; i < found.size(); ++i) pages_.AppendClone(target_, source, first + i);
  if (excludeSources) Exclude(source.All().subspan(first, found.size()));
}

void Composer::ComposerCopyRange(PAGE_DESCRIPTOR_KIND kind, uint16_t formId, uint16_t startKey, uint16_t endKey) {
  const ENGINE_ITEM_LIST* source = GetPageById(formId);
  if (source == nullptr) return;
  uint32_t first = Seek(*source, 0, startKey, /*matching=*/true);
  if (kind == PAGE_DESC_COPY_AFTER_START) first = Seek(*source, first, startKey, /*matching=*/false);
  uint32_t end = Seek(*source, first, endKey, /*matching=*/true);
  if (kind != PAGE_DESC_COPY_BEFORE_END) end = Seek(*source, end, endKey, /*matching=*/false);
  CopyPositions(*source, first, end);
}

void Composer::Commit() {
  pages_.ComposerRebuildPageBlob();
  EngineFetchItems();
  for (const uint32_t page : std::span(selected_.data(), selectedCount_)) ComposerFixPageRefs(page);
  if (links_ != nullptr) ComposerRefreshControls();
}

// Null when the engine has none.
const PAGE_DESCRIPTOR* RequestDescriptors() {
  GUI_MESSAGE request = MakeMessage(gWindows.AdvancedScreen, ENGINE_REQ_PAGE_DESCRIPTORS, &gPredefinedNames.Count,
                                    &gPredefinedNames.Names);
  WndDispatch(&request);
  return request.IsAnswered() && !IsError(request.Result) ? request.Result.As<const PAGE_DESCRIPTOR*>() : nullptr;
}

EFI_STATUS Compose(const PAGE_DESCRIPTOR* table) {
  size_t length = 0;
  while (table[length].Kind != PAGE_DESC_COMMIT) ++length;
  const std::span steps(table, length);
  const size_t pageSteps = std::ranges::count(steps, PAGE_DESC_SELECT_PAGE, &PAGE_DESCRIPTOR::Kind);

  auto records = TRY(PoolArray<ENGINE_COMPOSED_PAGE_RECORD>::Allocate(pageSteps));
  auto selected = TRY(PoolArray<uint32_t>::Allocate(pageSteps));
  Composer composer(NewPages(std::move(records)), std::move(selected));
  for (const PAGE_DESCRIPTOR& step : steps) composer.Apply(step);
  composer.Commit();
  return EFI_SUCCESS;
}

}  // namespace

void BuildDynamicPages() {
  const PAGE_DESCRIPTOR* table = RequestDescriptors();
  for (const uint16_t formId : kEngineManagedForms) {
    if (ENGINE_ITEM_LIST* list = GetPageById(formId)) ExcludeUnclonableControls(*list);
  }
  if (table != nullptr) Compose(table);
}

void FreeDynamicPages() {
  FreeEmittedIfr();
  ResetClones();
  gPredefinedNames = {};
}
