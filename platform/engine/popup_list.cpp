#include "platform/engine/popup_list.h"

#include "lib/strings.h"
#include "platform/engine/gui_link.h"
#include "platform/engine/questions.h"
#include "platform/engine/string_table.h"
#include "record/gui_keys.h"
#include "record/gui_message_ids.h"

namespace engine {
namespace {

// The rest of the screen is the popup's frame and header.
constexpr uint16_t kMaxVisibleRows = kScreenRows - 12;
constexpr uint16_t kListColumns = kEngineValueTextSize;

enum class Phase : uint8_t { Preparing, Open, Closing };

constinit ENGINE_LIST gList = {};
constinit Phase gPhase = Phase::Preparing;

void ScrollIntoView(ENGINE_LIST& list) {
  if (list.RowCount == 0) return;
  if (list.CurrentIndex >= list.RowCount) list.CurrentIndex = list.RowCount - 1;
  if (list.CurrentIndex < list.FirstVisible) list.FirstVisible = list.CurrentIndex;
  if (list.CurrentIndex >= list.FirstVisible + list.HeightInRows)
    list.FirstVisible = list.CurrentIndex - list.HeightInRows + 1;
  list.LastVisible = list.FirstVisible + list.HeightInRows - 1;
}

bool CanChoose(const ENGINE_LIST& list, const ENGINE_OPTION_RECORD& row) {
  return row.Marked == 0 && IsAvailable(list.Record, row.Value);
}

void ShowRows(ENGINE_LIST& list) {
  ScrollIntoView(list);
  if (gPhase != Phase::Open) return;
  for (size_t line = 0; line < list.HeightInRows; ++line) {
    const ENGINE_OPTION_RECORD& row = list.Rows[list.FirstVisible + line];
    char16_t text[2 * kListColumns];
    if (row.StringId == ENGINE_OPTION_RECORD::kNoString) {
      FormatValue(list.Record, row.Value, true, text);
    } else {
      StrCopy(text, TextView(PoolPtr(GetString(list.Record.Handle, row.StringId, nullptr)).Get()));
    }
    SendToDesktop(GUI_CMD_POPUP_LIST_SET_ROW, line, text, !CanChoose(list, row));
  }
  SendToDesktop(GUI_CMD_POPUP_LIST_SELECT, list.CurrentIndex - list.FirstVisible, list.CurrentIndex);
}

// `value` is null when nothing was chosen.
EFI_STATUS Finish(const uint64_t* value) {
  ENGINE_CONTROL_OBJECT* control = gList.Control;
  if (gList.Callback != nullptr) gList.Callback(control, &gList, value, gList.CallbackArgument);
  return gSession.Hooks->CloseEnginePopupList(control, 0, 0, 0);
}

EFI_STATUS Navigate(ENGINE_NAVIGATION navigation) {
  gSession.Hooks->PopupListNavigate(&gList, gList.Control, navigation, 0);
  if (navigation == ENGINE_NAVIGATE_UP || navigation == ENGINE_NAVIGATE_DOWN) MoveListRow(&gList, navigation);
  ShowRows(gList);
  return EFI_SUCCESS;
}

}  // namespace

ENGINE_LIST* CreateOrScrollList(ENGINE_LIST* list, uint32_t index) {
  if (list == nullptr) {
    // A popup that was dismissed behind the engine's back leaves its list here.
    DropPopupList();
    list = &gList;
    list->Record.Handle = DynamicHandle();
  }
  list->CurrentIndex = index;
  ShowRows(*list);
  return list;
}

EFI_STATUS ReleaseList(void* /*list*/, bool /*freeMemory*/) {
  DropPopupList();
  return EFI_SUCCESS;
}

EFI_STATUS InitializeList(ENGINE_LIST* list, const ENGINE_LIST_DESCRIPTION* description) {
  if (description->RowCount == 0 || description->RowCount > UINT16_MAX) return EFI_INVALID_PARAMETER;
  auto rows = TRY(PoolArray<ENGINE_OPTION_RECORD>::CopyOf({description->Rows, description->RowCount}));
  FreePool(std::exchange(list->Rows, rows.Release().data()));
  list->RowCount = description->RowCount;
  list->WidthInColumns = kListColumns;
  list->HeightInRows = list->RowCount < kMaxVisibleRows ? list->RowCount : kMaxVisibleRows;
  list->Text = kEngineOwnStringBit | description->TitleId;
  list->FirstVisible = 0;
  ScrollIntoView(*list);
  return EFI_SUCCESS;
}

EFI_STATUS SetListCallback(ENGINE_LIST* list, ENGINE_CONTROL_OBJECT* control, ENGINE_LIST_CALLBACK callback,
                           uint64_t argument) {
  list->Control = control;
  if (control != nullptr) list->Record = control->Record;
  list->Owner = AddressOf(control);
  list->Callback = callback;
  list->CallbackArgument = argument;
  return EFI_SUCCESS;
}

EFI_STATUS RunList(ENGINE_LIST* list) {
  if (gSession.Hooks == nullptr || list->RowCount == 0) return EFI_NOT_READY;
  ScrollIntoView(*list);
  RETURN_IF_ERROR(gSession.Hooks->OpenEnginePopupList(list, ENGINE_INSPECT_TITLE, 0, 0));
  gPhase = Phase::Open;
  ShowRows(*list);
  return EFI_SUCCESS;
}

EFI_STATUS CloseList(ENGINE_LIST* /*list*/, uint64_t /*first*/, uint64_t /*second*/, uint64_t /*third*/) {
  if (std::exchange(gPhase, Phase::Closing) == Phase::Open) SendToDesktop(GUI_CMD_POPUP_LIST_CLOSE);
  return EFI_SUCCESS;
}

void MoveListRow(ENGINE_LIST* list, ENGINE_NAVIGATION upOrDown) {
  if (upOrDown == ENGINE_NAVIGATE_UP && list->CurrentIndex > 0) --list->CurrentIndex;
  if (upOrDown == ENGINE_NAVIGATE_DOWN && list->CurrentIndex + 1 < list->RowCount) ++list->CurrentIndex;
  ScrollIntoView(*list);
}

EFI_STATUS SelectListValue(ENGINE_LIST* list, uint64_t value) {
  for (uint32_t index = 0; index < list->RowCount; ++index) {
    if (list->Rows[index].Value != value) continue;
    CreateOrScrollList(list, index);
    return EFI_SUCCESS;
  }
  return EFI_NOT_FOUND;
}

bool IsPopupListOpen(const ENGINE_CONTROL_OBJECT* control) { return gPhase == Phase::Open && gList.Control == control; }

bool IsPopupListClosing(const ENGINE_CONTROL_OBJECT* control) {
  return gPhase == Phase::Closing && gList.Control == control;
}

EFI_STATUS PopupListKey(uint32_t key) {
  switch (key) {
    case GUI_KEY_UP: return Navigate(ENGINE_NAVIGATE_UP);
    case GUI_KEY_DOWN: return Navigate(ENGINE_NAVIGATE_DOWN);
    case GUI_KEY_PAGE_UP: return Navigate(ENGINE_NAVIGATE_PREVIOUS);
    case GUI_KEY_PAGE_DOWN: return Navigate(ENGINE_NAVIGATE_NEXT);
    case GUI_KEY_HOME: return Navigate(ENGINE_NAVIGATE_HOME);
    case GUI_KEY_END: return Navigate(ENGINE_NAVIGATE_END);
    case GUI_KEY_ESCAPE: return Finish(nullptr);
    case GUI_KEY_ENTER: {
      ScrollIntoView(gList);
      const ENGINE_OPTION_RECORD row = gList.Rows[gList.CurrentIndex];
      return CanChoose(gList, row) ? Finish(&row.Value) : EFI_SUCCESS;
    }
    default: return EFI_UNSUPPORTED;
  }
}

void DropPopupList() {
  FreePool(gList.Rows);
  gList = {};
  gPhase = Phase::Preparing;
}

}  // namespace engine
