#include "gui/engine/composer/new_pages.h"

#include <algorithm>

#include "gui/engine/binding/binding.h"
#include "gui/engine/composer/clones.h"
#include "gui/engine/composer/ifr_emitter.h"
#include "gui/engine/composer/page_lookup.h"
#include "gui/engine/forms/engine_model.h"

namespace {

constexpr uint16_t kComposedFormSetIndex = 1;

ENGINE_CONTROL_RECORD MakeRecord(const ENGINE_ITEM_LIST& target, ENGINE_CONTROL_TYPE type,
                                 const EFI_IFR_OP_HEADER* opcode) {
  ENGINE_CONTROL_RECORD record = {};
  record.Handle = gEngine.DynamicHandle;
  record.StoreIndex = ENGINE_STORE_SETUP;
  record.Type = type;
  record.PageIndex = static_cast<uint16_t>(target.PageIndex);
  record.TargetPageIndex = type == ENGINE_CONTROL_SUBMENU ? record.PageIndex : 0;
  record.Flags = ENGINE_RECORD_SHOWN;
  record.HelpId = gEngine.Utilities->GetHelpId(opcode);
  record.Opcode = opcode;
  return record;
}

// False when the submenu's form does not exist.
bool ResolveTarget(ENGINE_CONTROL_RECORD& submenu) {
  const ENGINE_ITEM_LIST* page = GetPageById(reinterpret_cast<const EFI_IFR_REF*>(submenu.Opcode)->FormId);
  if (page != nullptr) submenu.TargetPageIndex = static_cast<uint16_t>(page->PageIndex);
  return page != nullptr;
}

void FixTarget(ENGINE_CONTROL_RECORD& record) {
  if (record.Type != ENGINE_CONTROL_SUBMENU || (record.Flags & ENGINE_RECORD_FIX_TARGET) == 0) return;
  ResolveTarget(record);
  record.Flags &= ~ENGINE_RECORD_FIX_TARGET;
}

void PushOffset(ENGINE_COMPOSED_PAGE_RECORD& page, uint32_t offset) {
  page.ControlOffsets[page.Page.ControlCount++] = offset;
}

EFI_STATUS PushNewRecord(ENGINE_COMPOSED_PAGE_RECORD& page, const ENGINE_CONTROL_RECORD& record) {
  uint32_t offset = 0;
  RETURN_IF_ERROR(gEngine.Utilities->CreateControlRecord(&record, &offset));
  PushOffset(page, offset);
  return EFI_SUCCESS;
}

}  // namespace

EFI_STATUS AppendIfrData(ENGINE_ITEM_LIST* target, const EFI_IFR_OP_HEADER* opcode) {
  if (target == nullptr || opcode == nullptr) return EFI_INVALID_PARAMETER;
  const ENGINE_CONTROL_RECORD record = MakeRecord(*target, ENGINE_CONTROL_MEMO, opcode);
  return gEngine.FrameMethods->AddControl(target, &record);
}

void ComposerFixPageRefs(uint32_t pageIndex) {
  if (const ENGINE_ITEM_LIST* list = PageFirstItemList(FormPageObject(pageIndex))) {
    for (ENGINE_CONTROL_OBJECT* control : list->All()) FixTarget(control->Record);
  }
  if (const ENGINE_PAGE_RECORD* page = FormPageRecord(pageIndex)) {
    for (const uint32_t offset : page->ControlOffsets()) FixTarget(*FormControlRecord(offset));
  }
}

ENGINE_COMPOSED_PAGE_RECORD* NewPages::Find(uint32_t pageIndex) const {
  for (ENGINE_COMPOSED_PAGE_RECORD& record : Created()) {
    if (record.Page.PageIndex == pageIndex) return &record;
  }
  return nullptr;
}

ENGINE_PAGE_RECORD* NewPages::RecordOf(uint32_t pageIndex) const {
  ENGINE_COMPOSED_PAGE_RECORD* created = Find(pageIndex);
  return created != nullptr ? &created->Page : FormPageRecord(pageIndex);
}

bool NewPages::IsFull(const ENGINE_ITEM_LIST& target) const {
  const ENGINE_COMPOSED_PAGE_RECORD* page = Find(target.PageIndex);
  return page != nullptr && page->Page.ControlCount == ENGINE_COMPOSED_PAGE_RECORD::kMaxControls;
}

ENGINE_ITEM_LIST* NewPages::ComposerCreatePage(uint16_t formId, uint16_t titleId) {
  if (count_ == records_.size()) return nullptr;
  ENGINE_PAGE_RECORD& page = records_[count_].Page;
  page = {};
  page.Handle = gEngine.DynamicHandle;
  page.FormSetIndex = kComposedFormSetIndex;
  page.FormId = formId;
  page.TitleId = titleId;
  page.PageIndex = static_cast<uint16_t>(gEngine.App->PageCount);
  if (gEngine.PageMethods->AddPage(gEngine.App, &page) != EFI_SUCCESS) return nullptr;
  ++count_;

  ENGINE_ITEM_LIST* list = PageFirstItemList(FormPageObject(page.PageIndex));
  if (list == nullptr) return nullptr;
  if (!IsError(AppendStatement(list, ENGINE_CONTROL_MEMO, BlankSubtitle())) && !gEngine.Variant)
    list->All().front()->Record.Flags &= ~ENGINE_RECORD_SHOWN;
  return list;
}

EFI_STATUS NewPages::Append(ENGINE_ITEM_LIST* target, const ENGINE_CONTROL_RECORD& record) {
  if (IsFull(*target)) return EFI_OUT_OF_RESOURCES;
  ENGINE_COMPOSED_PAGE_RECORD* page = Find(target->PageIndex);
  if (page != nullptr) RETURN_IF_ERROR(PushNewRecord(*page, record));
  const EFI_STATUS status = gEngine.FrameMethods->AddControl(target, &record);
  // Question keys count records and objects alike, so the two must stay in step.
  if (IsError(status) && page != nullptr) --page->Page.ControlCount;
  return status;
}

EFI_STATUS NewPages::AppendStatement(ENGINE_ITEM_LIST* target, ENGINE_CONTROL_TYPE type,
                                     const EFI_IFR_OP_HEADER* opcode) {
  return opcode != nullptr ? Append(target, MakeRecord(*target, type, opcode)) : EFI_OUT_OF_RESOURCES;
}

EFI_STATUS NewPages::AppendRef(ENGINE_ITEM_LIST* target, const EFI_IFR_OP_HEADER* opcode) {
  if (opcode == nullptr) return EFI_OUT_OF_RESOURCES;
  ENGINE_CONTROL_RECORD record = MakeRecord(*target, ENGINE_CONTROL_SUBMENU, opcode);
  if (!ResolveTarget(record)) record.Flags |= ENGINE_RECORD_FIX_TARGET;
  return Append(target, record);
}

EFI_STATUS NewPages::AppendClone(ENGINE_ITEM_LIST* target, const ENGINE_ITEM_LIST& source, uint32_t position) {
  if (IsFull(*target)) return EFI_OUT_OF_RESOURCES;
  const uint32_t countBefore = target->ControlCount;
  RETURN_IF_ERROR(CloneControlIntoPage(target, source.Controls[position], ENGINE_USER_COMPOSED));
  const bool skipped = target->ControlCount == countBefore;
  return skipped ? EFI_SUCCESS : ComposerAddControlRef(*target, source, position);
}

// The clone shares its source's record, unless the source is an object without one.
EFI_STATUS NewPages::ComposerAddControlRef(const ENGINE_ITEM_LIST& target, const ENGINE_ITEM_LIST& source,
                                           uint32_t position) {
  ENGINE_COMPOSED_PAGE_RECORD* page = Find(target.PageIndex);
  if (page == nullptr) return EFI_SUCCESS;
  const ENGINE_PAGE_RECORD* sourcePage = RecordOf(source.PageIndex);
  if (sourcePage == nullptr || position >= sourcePage->ControlCount)
    return PushNewRecord(*page, target.All().back()->Record);
  PushOffset(*page, sourcePage->ControlOffsets()[position]);
  return EFI_SUCCESS;
}

EFI_STATUS NewPages::ComposerRebuildPageBlob() const {
  const size_t tableSize = EngineQuery(ENGINE_QUERY_PAGE_TABLE_SIZE);
  const size_t tableCapacity = EngineQuery(ENGINE_QUERY_PAGE_TABLE_CAPACITY);
  const size_t recordsSize = EngineQuery(ENGINE_QUERY_PAGE_RECORDS_SIZE);
  const size_t recordsCapacity = EngineQuery(ENGINE_QUERY_PAGE_RECORDS_CAPACITY);
  const size_t bodySize = EngineQuery(ENGINE_QUERY_PAGE_BLOB_PART2_SIZE) + recordsSize;
  const size_t tableGrowth = count_ * sizeof(uint32_t);
  const size_t recordsGrowth = Created().size_bytes();
  const size_t newRecordsAt = tableSize + tableGrowth + bodySize;

  uint8_t* oldBlob = EngineItem<uint8_t>(ENGINE_ITEM_PAGE_DATA);
  if (oldBlob == nullptr) return EFI_NOT_READY;
  uint8_t* blob = TRY(PoolBytes::Allocate(newRecordsAt + recordsGrowth)).Release().data();
  CopyMem(blob, oldBlob, tableSize);
  CopyMem(blob + tableSize + tableGrowth, oldBlob + tableSize, bodySize);
  CopyMem(blob + newRecordsAt, records_.data(), recordsGrowth);
  FreePool(oldBlob);

  auto& table = *reinterpret_cast<ENGINE_OFFSET_TABLE*>(blob);
  for (uint32_t& offset : table.Offsets()) offset += tableGrowth;
  for (size_t i = 0; i < count_; ++i) {
    ++table.Count;
    table.Offsets().back() = newRecordsAt + i * sizeof(ENGINE_COMPOSED_PAGE_RECORD);
  }

  const bool recordsFit = recordsSize + recordsGrowth <= recordsCapacity;
  EngineCheck(ENGINE_QUERY_PAGE_TABLE_CAPACITY, std::max(tableCapacity, tableSize + tableGrowth));
  EngineCheck(ENGINE_QUERY_PAGE_TABLE_SIZE, tableSize + tableGrowth);
  EngineCheck(ENGINE_QUERY_PAGE_RECORDS_CAPACITY, recordsFit ? recordsCapacity : recordsCapacity + recordsGrowth);
  EngineCheck(ENGINE_QUERY_PAGE_RECORDS_SIZE, recordsSize + recordsGrowth);
  EngineCheck(ENGINE_ITEM_PAGE_DATA, AddressOf(blob));
  EngineCheck(ENGINE_ITEM_PAGE_OFFSETS, AddressOf(blob));
  return EFI_SUCCESS;
}
