/*
 * Shows the setup engine's lists as popups on the desktop and carries keys and choices between the
 * two. OpenEnginePopupList sends texts, layout and a message filter to the desktop and stores the
 * list in gShownList, which the filter then works on. OptionPopupHook builds a list of a control's
 * values and describes it in gOptions; PopupListSelect only notes the answer there, and
 * CloseEnginePopupList applies it and releases the list. Each of the two globals holds one list,
 * so an option list has to be closed before the next one opens.
 */
#include "gui/engine/hooks/list_hooks.h"

#include <algorithm>

#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/forms/offered_values.h"
#include "gui/engine/strings/string_table.h"
#include "gui/engine/util/strings.h"
#include "gui/engine/window/window.h"
#include "record/gui_dialog.h"
#include "record/gui_keys.h"

namespace {

constexpr uint32_t kForwardedKeys[] = {GUI_KEY_ENTER, GUI_KEY_UP,      GUI_KEY_DOWN,      GUI_KEY_HOME,
                                       GUI_KEY_END,   GUI_KEY_PAGE_UP, GUI_KEY_PAGE_DOWN, GUI_KEY_ESCAPE};
constexpr uint16_t kMaxTallRows = 6;
constexpr uint64_t kScreenRowsAroundList = 12;
constexpr uint16_t kOptionRowHeight = 24;
constexpr uint16_t kOptionListTitleId = 170;  // in the engine's own package

// The list of a selection control's values, from OptionPopupHook until CloseEnginePopupList.
struct OptionList {
  // Null while no option list is open; CloseEnginePopupList then returns EFI_NOT_READY.
  ENGINE_LIST* List;
  // Committed again when the list is left without a choice but the control's value has moved in
  // the meantime.
  uint64_t ValueAtOpening;
  // Set by PopupListSelect with or without a value; ChoiceMade tells the two apart. While it is
  // false, closing leaves the control's value alone.
  bool Answered;
  bool ChoiceMade;
};

// The list on the desktop, of whatever kind. While it is null, the message filter handles nothing.
constinit ENGINE_LIST* gShownList = nullptr;
constinit OptionList gOptions = {};

ENGINE_CONTROL_METHODS& ListMethods() { return *gEngine.Methods(ENGINE_ITEM_LIST_METHODS); }

uint32_t VisibleRows(const ENGINE_LIST& list) {
  // Both ends count, so rows 3 to 8 are 6 rows. A last row before the first means that none is
  // visible, and the check keeps the difference from wrapping in the unsigned result.
  return list.LastVisible >= list.FirstVisible ? list.LastVisible - list.FirstVisible + 1 : 0;
}

// Null for a control that has no list of values.
ENGINE_CONTROL_METHODS* MethodsOf(const ENGINE_CONTROL_OBJECT& control) {
  switch (control.Record.Type) {
    case ENGINE_CONTROL_ONE_OF:
    case ENGINE_CONTROL_CHECK_BOX: return gEngine.Methods(ENGINE_ITEM_SELECTION_METHODS);
    case ENGINE_CONTROL_NUMERIC: return gEngine.Methods(ENGINE_ITEM_NUMERIC_METHODS);
    default: return nullptr;
  }
}

uint64_t ForwardPopupKey(uint32_t key) {
  ENGINE_CONTROL_OBJECT* control = gShownList != nullptr ? gShownList->Control : nullptr;
  const ENGINE_CONTROL_METHODS* methods = control != nullptr ? MethodsOf(*control) : nullptr;
  // Keys outside the table are reported as unhandled, and so is every key for a list without a
  // control that has values.
  if (methods == nullptr || std::ranges::count(kForwardedKeys, key) == 0) return ENGINE_RESULT_UNHANDLED;

  const ENGINE_ACTION_RECORD action = FormKeyAction(key);
  // The control is active during its action and redraw. The action can end the list and clear
  // gShownList, so that pointer is read again below before the former state is put back.
  const bool wasActive = std::exchange(control->Active, true);
  const EFI_STATUS status = methods->Action(control, &action);
  methods->Draw(control);
  // Enter and Esc end the list, and with it the control's activity.
  control->Active = wasActive && gShownList != nullptr;
  return status;
}

void ScrollTo(ENGINE_LIST& list, uint16_t index) {
  list.CurrentIndex = index;
  // With rows 5 to 14 visible, index 8 only moves the selection, to row 3 of the popup. An index
  // outside that range makes the engine scroll the list.
  if (index < list.FirstVisible || index > list.LastVisible) {
    ListMethods().CreateOrScrollList(&list, index);
  } else {
    WndSendMessage(gWindows.Desktop, GUI_CMD_POPUP_LIST_SELECT, index - list.FirstVisible, index);
  }
}

uint64_t PopupListMessageFilter(GUI_MESSAGE* report, uint64_t /*offsetInRow*/) {
  if (gShownList == nullptr) return ENGINE_RESULT_UNHANDLED;
  switch (report->Id) {
    case GUI_MSG_KEY: return ForwardPopupKey(report->P1.U32());
    // P1 is a row of the visible part here, but an index in the whole list in the message below.
    case GUI_CMD_POPUP_LIST_SELECT: gShownList->CurrentIndex = gShownList->FirstVisible + report->P1.U16(); return 0;
    case GUI_MSG_POPUP_LIST_SCROLLED: ScrollTo(*gShownList, report->P1.U16()); return 0;
    default: return ENGINE_RESULT_UNHANDLED;
  }
}

void MoveByPage(ENGINE_LIST& list, ENGINE_NAVIGATION upOrDown) {
  // A page is as many single steps as there are visible rows. The number is taken once, so
  // scrolling on the way does not change it.
  for (uint32_t rows = VisibleRows(list); rows > 0; --rows) gEngine.Utilities->MoveListRow(&list, upOrDown);
}

void MoveToDefaultOption(ENGINE_LIST& list, ENGINE_CONTROL_OBJECT* control, SearchDirection direction,
                         uint64_t argument) {
  if (control == nullptr || list.CurrentIndex >= list.RowCount) return;
  const int64_t position = DefaultOptionPosition(control, list.Rows[list.CurrentIndex].Value, direction, argument);
  // Ends on the last row whose value is not above the position: values 10, 20, 30 and position 25
  // give row 1. If every value is above it, the current row stays. The comparison respects signs,
  // so a negative position matches no row instead of turning into a huge number.
  for (uint16_t row = 0; row < list.RowCount; ++row) {
    if (std::cmp_less_equal(list.Rows[row].Value, position)) list.CurrentIndex = row;
  }
}

void NavigateOptions(ENGINE_LIST& list, ENGINE_CONTROL_OBJECT* control, ENGINE_NAVIGATION navigation,
                     uint64_t argument) {
  switch (navigation) {
    // In an option list, next and previous move by a page. Typed characters search upwards for a
    // default option and backspace searches downwards.
    case ENGINE_NAVIGATE_NEXT: MoveByPage(list, ENGINE_NAVIGATE_DOWN); break;
    case ENGINE_NAVIGATE_PREVIOUS: MoveByPage(list, ENGINE_NAVIGATE_UP); break;
    case ENGINE_NAVIGATE_DIGIT:
    case ENGINE_NAVIGATE_LETTER:
    case ENGINE_NAVIGATE_POINT:
    case ENGINE_NAVIGATE_SPACE:
    case ENGINE_NAVIGATE_SIGN: MoveToDefaultOption(list, control, SearchDirection::Upwards, argument); break;
    case ENGINE_NAVIGATE_BACKSPACE: MoveToDefaultOption(list, control, SearchDirection::Downwards, argument); break;
    default: break;
  }
}

void PopupListSelect(ENGINE_CONTROL_OBJECT* /*control*/, ENGINE_LIST* list, const uint64_t* value,
                     uint64_t /*argument*/) {
  // The answer to an option list is only noted and takes effect when the list closes; a null value
  // means that it was left without a choice. In another list the value is selected at once.
  if (list == gOptions.List) {
    gOptions.Answered = true;
    gOptions.ChoiceMade = value != nullptr;
  } else if (value != nullptr) {
    gEngine.Utilities->SelectListValue(list, *value);
  }
}

void PopupListCommit(ENGINE_CONTROL_OBJECT* control, uint64_t value) {
  // Selecting the value and then acting as on Enter takes an active control; CloseEnginePopupList
  // clears the flag again at its end.
  control->Active = true;
  gEngine.Utilities->SelectValue(control, value);
  const ENGINE_ACTION_RECORD enter = FormKeyAction(GUI_KEY_ENTER);
  control->Methods->Action(control, &enter);
}

void ApplyAnswer(ENGINE_CONTROL_OBJECT* control, const OptionList& options) {
  const ENGINE_LIST& list = *options.List;
  if (options.ChoiceMade && list.CurrentIndex < list.RowCount) {
    PopupListCommit(control, list.Rows[list.CurrentIndex].Value);
  } else if (gEngine.Utilities->GetSelectedValue(control) != options.ValueAtOpening) {
    PopupListCommit(control, options.ValueAtOpening);
  }
}

EFI_STATUS RunOptionList(ENGINE_LIST& list, ENGINE_CONTROL_OBJECT* control, std::span<const ENGINE_OPTION_RECORD> rows,
                         uint16_t startRow) {
  const PoolPtr<char16_t> prompt = FormFetchString(control->Record.Handle, ControlValueId(&control->Record));
  char16_t presentValue[kEngineValueTextSize];
  FormFormatValue(control, gOptions.ValueAtOpening, presentValue);
  const ENGINE_LIST_DESCRIPTION description = {.Style = gEngine.Utilities->GetListStyle(&control->Record),
                                               .TitleId = kOptionListTitleId,
                                               .Rows = rows.data(),
                                               .RowCount = rows.size(),
                                               .Reserved = {}};
  list.RowHeight = kOptionRowHeight;
  RETURN_IF_ERROR(ListMethods().InitializeList(&list, &description));

  // The prompt and presentValue end with this function, but the list lives on until it is closed.
  // It therefore gets this title back and loses its header text before the return.
  const uintptr_t ownTitle = list.Text;
  // Has to come before the prompt becomes the title, or the help behind the mark would show in it.
  UtilCutAtHelpMark(prompt.Get());
  if (prompt) list.Text = AddressOf(prompt.Get());
  list.HeaderText = presentValue;
  list.HeaderLabel = GetOwnString(STR_LAST_SETTING);
  list.CurrentIndex = startRow;
  list.Kind = ENGINE_LIST_OPTIONS;
  WndPostId(gWindows.Desktop, GUI_CMD_POPUP_LIST_RUN);
  ListMethods().SetListCallback(&list, control, PopupListSelect, 0);
  const EFI_STATUS status = ListMethods().RunList(&list);
  // The popup has made its own copies.
  list.Text = ownTitle;
  list.HeaderText = nullptr;
  return status;
}

}  // namespace

EFI_STATUS OpenEnginePopupList(ENGINE_LIST* list, ENGINE_INSPECTION what, size_t offset, size_t width) {
  GUI_WINDOW* desktop = gWindows.Desktop;
  const uint64_t titleId = gEngine.Utilities->Inspect(&list->Record, what, offset, width);
  // If the desktop cannot open the popup, gShownList is left as it was.
  RETURN_IF_ERROR(WndSendMessage3(desktop, GUI_CMD_POPUP_LIST_OPEN, list->Owner, VisibleRows(*list), titleId).Raw);

  if (list->HeaderText != nullptr) {
    WndSendMessage3(desktop, GUI_CMD_POPUP_LIST_SET_TEXTS, list->Text, list->HeaderText, list->HeaderLabel);
  } else {
    WndSendMessage(desktop, GUI_CMD_POPUP_LIST_SET_TEXTS, list->Text, list->SecondText);
  }
  // A passive list is only displayed: it gets no tall rows and no run message.
  const bool runs = list->Kind != ENGINE_LIST_PASSIVE;
  WndSendMessage4(desktop, GUI_CMD_POPUP_LIST_LAYOUT, list->WidthInColumns, list->HeightInRows, list->RowCount,
                  runs && list->RowCount <= kMaxTallRows);
  WndSendMessage(desktop, GUI_CMD_POPUP_LIST_SET_OWNER, GUI_POPUP_LIST_OWNER{PopupListMessageFilter});
  // On a screen of 31 rows, a list of 20 needs 32 and gets a scroll range that ends at index 19.
  if (list->RowCount + kScreenRowsAroundList > EngineQuery(ENGINE_QUERY_SCREEN_ROWS))
    WndSendMessage(desktop, GUI_CMD_POPUP_LIST_SET_SCROLL, list->RowCount - 1);

  gShownList = list;
  if (runs) WndPostId(desktop, GUI_CMD_POPUP_LIST_RUN);
  return EFI_SUCCESS;
}

EFI_STATUS PopupListNavigate(ENGINE_LIST* list, ENGINE_CONTROL_OBJECT* control, ENGINE_NAVIGATION navigation,
                             uint64_t argument) {
  if (navigation == ENGINE_NAVIGATE_HOME) {
    list->CurrentIndex = 0;
  } else if (navigation == ENGINE_NAVIGATE_END) {
    // The subtraction is done in int, so an empty list gives -1, which is raised to 0.
    list->CurrentIndex = std::max(list->RowCount - 1, 0);
  } else if (list->Kind == ENGINE_LIST_OPTIONS) {
    NavigateOptions(*list, control, navigation, argument);
  } else if (navigation != ENGINE_NAVIGATE_UP && navigation != ENGINE_NAVIGATE_DOWN) {
    return GUI_STATUS_DONE;
  }
  return EFI_SUCCESS;
}

EFI_STATUS OptionPopupHook(ENGINE_CONTROL_OBJECT* control) {
  uint64_t first = 0;
  const size_t count = gEngine.Utilities->CountValues(control, &first);
  // Rows are counted in 16 bits, which limits the list to 65535 values.
  if (count == 0 || count > UINT16_MAX) return EFI_INVALID_PARAMETER;
  const uint64_t current = gEngine.Utilities->GetSelectedValue(control);

  const auto rows = TRY(PoolArray<ENGINE_OPTION_RECORD>::Allocate(count));
  uint16_t rowCount = 0;
  uint16_t startRow = 0;
  ForEachOfferedValue(control, first, count, [&](const OfferedValue& offered) {
    // startRow counts the rows and not the values: if 0 and 2 are offered but 1 is not, the
    // current value 2 is in row 1. A current value that is not offered leaves the start at row 0.
    if (offered.Value == current) startRow = rowCount;
    rows[rowCount++] = {
        .StringId = ENGINE_OPTION_RECORD::kNoString, .Value = offered.Value, .Reserved = {}, .Marked = offered.Marked};
  });

  ENGINE_LIST* list = ListMethods().CreateOrScrollList(nullptr, 0);
  if (list == nullptr) return EFI_OUT_OF_RESOURCES;
  // Has to be filled before the list runs, because RunOptionList formats ValueAtOpening and
  // PopupListSelect recognises the list by its pointer.
  gOptions = {.List = list, .ValueAtOpening = current, .Answered = false, .ChoiceMade = false};
  const EFI_STATUS status = RunOptionList(*list, control, {rows.data(), rowCount}, startRow);
  // gOptions is emptied before the memory goes, so no pointer to a freed list remains. On success
  // the list is left for CloseEnginePopupList to release.
  if (IsError(status)) ListMethods().Release(std::exchange(gOptions, {}).List, /*freeMemory=*/true);
  return status;
}

EFI_STATUS CloseEnginePopupList(ENGINE_CONTROL_OBJECT* control, uint64_t first, uint64_t second, uint64_t third) {
  if (gOptions.List == nullptr) return EFI_NOT_READY;
  // Both globals are cleared first, so that code run by closing or committing no longer finds this
  // list.
  const OptionList options = std::exchange(gOptions, {});
  gShownList = nullptr;

  ListMethods().CloseList(options.List, first, second, third);
  // Reads the rows of the list and activates the control, so it has to come before the release and
  // before Active is cleared.
  if (options.Answered) ApplyAnswer(control, options);
  ListMethods().Release(options.List, /*freeMemory=*/true);
  control->Active = false;
  gEngine.App->Redraw = true;
  return EFI_SUCCESS;
}
