#include "platform/engine/pages.h"

#include "platform/engine/controls.h"
#include "platform/engine/opcodes.h"
#include "platform/engine/stores.h"
#include "platform/engine/string_table.h"

namespace engine {
namespace {

// Room for composed controls. The blob is never reallocated, since others keep pointers into it while they compose.
constexpr size_t kSpareControlRecords = 1024;

// Question key 0 means "none", so no real question may be the first of the first page.
constexpr Form kEmptyFirstPage = {.Id = 0, .Title = {}};

// A page object and the one list that it has.
struct Page {
  ENGINE_PAGE_OBJECT Object;
  ENGINE_ITEM_LIST List;
  ENGINE_ITEM_LIST* Lists[1];
  ENGINE_CELL_POSITION Origin;
  ENGINE_CELL_POSITION Extent;
};

struct Tabs {
  ENGINE_TAB_LIST List;
  ENGINE_TAB_REQUEST Request;
  ENGINE_TAB_ENTRY Entries[ENGINE_TAB_LIST::kMaxTabs];
};

constinit std::span<ENGINE_CONTROL_RECORD> gRecordRoom;
constinit size_t gRecordCount = 0;
constinit uint32_t gPageCapacity = 0;
constinit Tabs gTabs = {};

template <typename T>
EFI_STATUS Append(T*& array, uint32_t& count, uint32_t& capacity, T element) {
  if (count == capacity) {
    PoolArray<T> larger = TRY(PoolArray<T>::Allocate(2 * capacity + 16));
    CopyMem(static_cast<void*>(larger.data()), static_cast<const void*>(array), count * sizeof(T));
    FreePool(static_cast<const void*>(array));
    capacity = larger.size();
    array = larger.Release().data();
  }
  array[count++] = element;
  return EFI_SUCCESS;
}

EFI_STATUS AddPage(ENGINE_APP_STATE* state, const ENGINE_PAGE_RECORD* record) {
  Page* page = TRY(gSession.Memory.New<Page>());
  page->Object.Record = *record;
  page->Object.ListCount = 1;
  page->Object.Lists = page->Lists;
  page->Lists[0] = &page->List;
  page->List.SelectedRow = -1;
  page->List.PageIndex = state->PageCount;
  page->List.Origin = &page->Origin;
  page->List.Extent = &page->Extent;
  return Append(state->Pages, state->PageCount, gPageCapacity, &page->Object);
}

EFI_STATUS AddControl(ENGINE_ITEM_LIST* list, const ENGINE_CONTROL_RECORD* record) {
  auto control = TRY(PoolPtr<ENGINE_CONTROL_OBJECT>::Allocate());
  control->Record = *record;
  control->Row = list->ControlCount;
  EFI_STATUS status = InitializeControl(control.Get());
  if (!IsError(status)) status = Append(list->Controls, list->ControlCount, list->Capacity, control.Get());
  if (IsError(status)) {
    ResetControl(control.Get());
    return status;
  }
  static_cast<void>(control.Release());
  return EFI_SUCCESS;
}

template <typename Visit>
void ForEachPage(const Visit& visit) {
  visit(kEmptyFirstPage);
  ForEachForm(*gSession.Forms, visit);
}

uint32_t RecordCount(const Form& form) {
  uint32_t count = 0;
  for (const Item& item : form.Items) count += item.Type == ENGINE_CONTROL_TEXT ? 2 : 1;
  return count;
}

// Where a form is going to be, for submenus that lead to a page not built yet.
uint16_t PlannedPageOfForm(uint16_t formId, uint16_t fallback) {
  uint16_t index = 0;
  uint16_t found = 0;
  ForEachPage([&](const Form& form) {
    if (form.Id == formId && found == 0) found = index;
    ++index;
  });
  return found != 0 ? found : fallback;
}

Result<ENGINE_CONTROL_RECORD> CompileRecord(const Item& item, uint16_t pageIndex) {
  const bool hasCallback = item.Changed != nullptr || item.Refreshed != nullptr || item.Prompt.Live != nullptr ||
                           item.ValueText.Live != nullptr;
  ENGINE_CONTROL_RECORD record{};
  record.Handle = DynamicHandle();
  record.StoreIndex = item.Storage.Width != 0 ? item.Storage.Store : kNoStore;
  record.QuestionId = hasCallback ? gRecordCount + 1 : 0;
  record.Type = item.Type;
  record.PageIndex = pageIndex;
  record.TargetPageIndex = item.Type == ENGINE_CONTROL_SUBMENU ? PlannedPageOfForm(item.TargetForm, pageIndex) : 0;
  record.Flags = ENGINE_RECORD_SHOWN;
  record.RefreshInterval = item.RefreshInterval;
  record.Opcode = TRY(CompileItem(item, record.QuestionId));
  record.HelpId = HelpOf(record.Opcode);
  record.ValueWidth = WidthOf(record.Opcode);
  record.Origin = &item;
  return record;
}

EFI_STATUS BuildPage(const Form& form, ENGINE_PAGE_RECORD& page) {
  page.Handle = DynamicHandle();
  page.FormId = form.Id;
  page.TitleId = TRY(AddString(form.Title));
  page.PageIndex = gSession.App.PageCount;
  page.ControlCount = RecordCount(form);
  RETURN_IF_ERROR(AddPage(&gSession.App, &page));

  uint32_t* nextOffset = page.ControlOffsets().data();
  const auto add = [&](const ENGINE_CONTROL_RECORD& record) -> EFI_STATUS {
    RETURN_IF_ERROR(CreateControlRecord(&record, nextOffset++));
    return AddControl(PageControls(page.PageIndex), &record);
  };
  for (const Item& item : form.Items) {
    ENGINE_CONTROL_RECORD record = TRY(CompileRecord(item, page.PageIndex));
    RETURN_IF_ERROR(add(record));
    if (item.Type != ENGINE_CONTROL_TEXT) continue;
    record.Type = ENGINE_CONTROL_TEXT_PARTNER;
    record.Flags = 0;
    RETURN_IF_ERROR(add(record));
  }
  return EFI_SUCCESS;
}

EFI_STATUS BuildPages(uint8_t* blob, uint32_t firstRecordOffset) {
  auto* table = reinterpret_cast<ENGINE_OFFSET_TABLE*>(blob);
  uint32_t offset = firstRecordOffset;
  EFI_STATUS status = EFI_SUCCESS;
  ForEachPage([&](const Form& form) {
    if (IsError(status)) return;
    ++table->Count;
    table->Offsets().back() = offset;
    status = BuildPage(form, *reinterpret_cast<ENGINE_PAGE_RECORD*>(blob + offset));
    offset += sizeof(ENGINE_PAGE_RECORD) + RecordCount(form) * sizeof(uint32_t);
  });
  return status;
}

void AddTab(uint16_t formId) {
  const uint32_t page = PageOfForm(formId);
  if (page == 0 || gTabs.List.Count == ENGINE_TAB_LIST::kMaxTabs) return;
  gTabs.Entries[gTabs.List.Count++] = {0, static_cast<uint16_t>(page), gSession.App.Pages[page]->Record.TitleId};
}

void SelectTab(void* /*context*/, ENGINE_TAB_LIST* tabs, ENGINE_TAB_REQUEST* request) {
  for (size_t tab = 0; tab < tabs->Count; ++tab) {
    if (tabs->Entries[tab].PageIndex == request->PageIndex) gSession.Values[ENGINE_QUERY_CURRENT_TAB] = tab;
  }
  gSession.App.CurrentPage = request->PageIndex;
  gSession.App.Redraw = true;
}

}  // namespace

constinit ENGINE_PAGE_METHODS gPageMethods = {.Reserved = {}, .AddPage = AddPage};
constinit ENGINE_FRAME_METHODS gFrameMethods = {AddControl, ResetControl, InitializeControl};

EFI_STATUS OpenPages() {
  size_t pageCount = 0;
  size_t recordCount = 0;
  ForEachPage([&](const Form& form) {
    ++pageCount;
    recordCount += RecordCount(form);
  });
  gRecordRoom = TRY(gSession.Memory.Allocate<ENGINE_CONTROL_RECORD>(recordCount + kSpareControlRecords));

  const size_t tableSize = sizeof(ENGINE_OFFSET_TABLE) + pageCount * sizeof(uint32_t);
  const size_t recordsSize = pageCount * sizeof(ENGINE_PAGE_RECORD) + recordCount * sizeof(uint32_t);
  // From the pool, because the page composer frees the blob when it makes a larger one. Its second part names the
  // form set.
  uint8_t* blob = TRY(PoolBytes::Allocate(tableSize + sizeof gSetupFormSetGuid + recordsSize)).Release().data();
  StoreUnaligned(blob + tableSize, gSetupFormSetGuid);
  auto& values = gSession.Values;
  values[ENGINE_ITEM_PAGE_DATA] = values[ENGINE_ITEM_PAGE_OFFSETS] = AddressOf(blob);
  values[ENGINE_QUERY_PAGE_BLOB_PART2_SIZE] = sizeof gSetupFormSetGuid;
  values[ENGINE_QUERY_PAGE_TABLE_CAPACITY] = values[ENGINE_QUERY_PAGE_TABLE_SIZE] = tableSize;
  values[ENGINE_QUERY_PAGE_RECORDS_CAPACITY] = values[ENGINE_QUERY_PAGE_RECORDS_SIZE] = recordsSize;
  RETURN_IF_ERROR(BuildPages(blob, tableSize + sizeof gSetupFormSetGuid));

  RebuildTabs();
  gSession.App.CurrentPage = gTabs.List.Count != 0 ? gTabs.Entries[0].PageIndex : pageCount > 1 ? 1 : 0;
  return EFI_SUCCESS;
}

void ClosePages() {
  for (uint32_t page = 0; page < gSession.App.PageCount; ++page) {
    const ENGINE_ITEM_LIST* list = PageControls(page);
    for (ENGINE_CONTROL_OBJECT* control : list->All()) ReleaseControl(control, true);
    FreePool(static_cast<const void*>(list->Controls));
  }
  FreePool(static_cast<const void*>(gSession.App.Pages));
  FreePool(PointerAt(gSession.Values[ENGINE_ITEM_PAGE_DATA]));
  FreePool(PointerAt(gSession.Values[ENGINE_QUERY_PAGE_LINK_TABLE]));
  gRecordRoom = {};
  gRecordCount = 0;
  gPageCapacity = 0;
  gTabs = {};
}

std::span<const ENGINE_CONTROL_RECORD> ControlRecords() { return gRecordRoom.first(gRecordCount); }

EFI_STATUS CreateControlRecord(const ENGINE_CONTROL_RECORD* record, uint32_t* offset) {
  if (gRecordCount == gRecordRoom.size()) return EFI_OUT_OF_RESOURCES;
  *offset = gRecordCount * sizeof(ENGINE_CONTROL_RECORD);
  gRecordRoom[gRecordCount++] = *record;
  return EFI_SUCCESS;
}

ENGINE_ITEM_LIST* PageControls(uint32_t pageIndex) {
  return pageIndex < gSession.App.PageCount ? gSession.App.Pages[pageIndex]->Lists[0] : nullptr;
}

uint16_t FormIdOfPage(uint32_t pageIndex) {
  return pageIndex < gSession.App.PageCount ? gSession.App.Pages[pageIndex]->Record.FormId : 0;
}

uint32_t PageOfForm(uint16_t formId) {
  for (uint32_t page = 0; page < gSession.App.PageCount; ++page) {
    if (FormIdOfPage(page) == formId) return page;
  }
  return 0;
}

ENGINE_TAB_LIST* TabList() { return gTabs.List.Count != 0 ? &gTabs.List : nullptr; }

void RebuildTabs() {
  gTabs = {};
  gTabs.List.Callback = SelectTab;
  gTabs.List.Request = &gTabs.Request;
  gTabs.List.Entries = gTabs.Entries;

  const auto* links = PointerAt<const ENGINE_PAGE_LINK>(gSession.Values[ENGINE_QUERY_PAGE_LINK_TABLE]);
  if (gSession.Values[ENGINE_QUERY_PAGE_LINK_FLAG] != 0 && links != nullptr) {
    for (const ENGINE_PAGE_LINK& link : std::span(links, gSession.Values[ENGINE_QUERY_PAGE_LINK_COUNT]))
      AddTab(link.FormId);
    return;
  }
  ForEachForm(*gSession.Forms, [](const Form& form) {
    if (form.IsTab) AddTab(form.Id);
  });
}

}  // namespace engine
