#include "platform/engine/controls.h"

#include <array>

#include "lib/strings.h"
#include "platform/engine/clock_controls.h"
#include "platform/engine/opcodes.h"
#include "platform/engine/pages.h"
#include "platform/engine/popup_list.h"
#include "platform/engine/questions.h"
#include "platform/engine/stores.h"
#include "record/gui_keys.h"

namespace engine {
namespace {

// Ten digits cannot overflow when they are scaled, and are as many as a 32-bit value has.
constexpr size_t kTypedNumberSize = 11;

// In characters, with the terminator; 0 for a type that has no text.
size_t TextSizeOf(const ENGINE_CONTROL_RECORD& record) {
  switch (record.Type) {
    case ENGINE_CONTROL_NUMERIC: return kEngineValueTextSize;
    case ENGINE_CONTROL_STRING:
    case ENGINE_CONTROL_STORED_TEXT: return RangeOf(record.Opcode).Maximum + 1;
    default: return 0;
  }
}

ENGINE_NUMBER ClassOf(ENGINE_CONTROL_TYPE type) {
  switch (type) {
    case ENGINE_CONTROL_SUBMENU: return ENGINE_ITEM_SUBMENU_METHODS;
    case ENGINE_CONTROL_ONE_OF:
    case ENGINE_CONTROL_CHECK_BOX: return ENGINE_ITEM_SELECTION_METHODS;
    case ENGINE_CONTROL_NUMERIC: return ENGINE_ITEM_NUMERIC_METHODS;
    case ENGINE_CONTROL_STRING: return ENGINE_ITEM_STRING_METHODS;
    case ENGINE_CONTROL_PASSWORD: return ENGINE_ITEM_PASSWORD_METHODS;
    case ENGINE_CONTROL_ACTION: return ENGINE_ITEM_ACTION_METHODS;
    default: return ENGINE_ITEM_CONTROL_METHODS;
  }
}

EFI_STATUS Commit(ENGINE_CONTROL_OBJECT* control, uint64_t value) {
  control->Editing = false;
  const EFI_STATUS status = ChangeValue(control->Record, value);
  SyncControl(control);
  return status;
}

// Enter opens the list of values, or, once that has closed, stores the one that was chosen from it.
EFI_STATUS OpenOrCommitList(ENGINE_CONTROL_OBJECT* control) {
  if (IsPopupListClosing(control)) return Commit(control, GetSelectedValue(control));
  if (gSession.Hooks == nullptr) return EFI_UNSUPPORTED;
  SyncControl(control);
  return gSession.Hooks->OptionPopupHook(control);
}

EFI_STATUS SelectionAction(ENGINE_CONTROL_OBJECT* control, uint32_t key) {
  if (key == GUI_KEY_ENTER) return OpenOrCommitList(control);
  const int step = key == GUI_KEY_SPACE ? 1 : StepOf(key);
  const OptionList options(control->Record.Opcode);
  const size_t count = options.Count();
  if (step == 0 || count == 0) return EFI_UNSUPPORTED;

  // A stored value that is no option is shown as the first one.
  size_t index = options.IndexOf(StoredValue(control->Record)) % count;
  for (size_t tries = 0; tries < count; ++tries) {
    index = (index + (step > 0 ? 1 : count - 1)) % count;
    if (IsAvailable(control->Record, options.Value(index))) return Commit(control, options.Value(index));
  }
  return EFI_SUCCESS;
}

EFI_STATUS NumericAction(ENGINE_CONTROL_OBJECT* control, uint32_t key) {
  const std::span<char16_t> typed(control->Text, kTypedNumberSize);
  if (TypeDigit(key, control->Editing, typed)) return EFI_SUCCESS;
  if (control->Editing && key == u'.') {
    if (ItemOf(control->Record).DecimalPlaces != 0 && !TextView(control->Text).contains(u'.')) StrAppend(typed, u".");
    return EFI_SUCCESS;
  }

  const uint64_t stored = StoredValue(control->Record);
  if (control->Editing && key == GUI_KEY_ESCAPE) return Commit(control, stored);
  if (control->Editing && key == GUI_KEY_ENTER)
    return Commit(control, control->Text[0] != 0 ? ParseValue(control->Record, control->Text) : stored);
  if (key == GUI_KEY_ENTER) return OpenOrCommitList(control);
  if (StepOf(key) == 0) return EFI_UNSUPPORTED;
  return Commit(control,
                StepValue(stored, control, StepOf(key) > 0 ? ENGINE_NAVIGATE_NEXT : ENGINE_NAVIGATE_PREVIOUS, nullptr));
}

EFI_STATUS EditString(ENGINE_CONTROL_OBJECT* control) {
  if (gSession.Hooks == nullptr) return EFI_UNSUPPORTED;
  const ENGINE_CONTROL_RECORD& record = control->Record;
  const size_t size = TextSizeOf(record);
  const auto padded = TRY(PoolArray<char16_t>::Allocate(size));

  SyncControl(control);
  char16_t* text = TRY(PoolArray<char16_t>::CopyOf({control->Text, size})).Release().data();
  const EFI_STATUS answer = gSession.Hooks->TextInputExHook(&record, PromptOf(record.Opcode), &text);
  StrCopy(padded, TextView(text));
  FreePool(text);
  if (answer != EFI_SUCCESS) return EFI_SUCCESS;  // the key was used all the same

  const Field field = FieldOf(record);
  RETURN_IF_ERROR(WriteValue(field.Store, field.Offset, field.Width, padded.data()));
  RunCallback(record, ENGINE_CALLBACK_CHANGED);
  SyncAllControls();
  return EFI_SUCCESS;
}

EFI_STATUS FollowSubmenu(ENGINE_CONTROL_OBJECT* control) {
  if (control->SubmenuStyle == ENGINE_SUBMENU_EXEC) {
    if (control->Routine != nullptr) control->Routine(control, control->RoutineArgument);
    return EFI_SUCCESS;
  }
  RunCallback(control->Record, ENGINE_CALLBACK_CHANGED);
  if (control->Record.TargetPageIndex >= gSession.App.PageCount) return EFI_NOT_FOUND;
  gSession.App.CurrentPage = control->Record.TargetPageIndex;
  gSession.App.Redraw = true;
  return EFI_SUCCESS;
}

EFI_STATUS Act(ENGINE_CONTROL_OBJECT* control, const ENGINE_ACTION_RECORD* action) {
  const ENGINE_CONTROL_RECORD& record = control->Record;
  if (action->Kind == ENGINE_ACTION_TIMER && record.RefreshInterval != 0) {
    RunCallback(record, ENGINE_CALLBACK_RETRIEVE);
    return EFI_SUCCESS;
  }
  const uint32_t key = KeyOf(*action);
  if (IsPopupListOpen(control)) return PopupListKey(key);
  if (key == 0 || ConditionOf(&record) != ENGINE_CONDITION_NORMAL) return EFI_UNSUPPORTED;

  switch (record.Type) {
    case ENGINE_CONTROL_ONE_OF:
    case ENGINE_CONTROL_CHECK_BOX: return SelectionAction(control, key);
    case ENGINE_CONTROL_NUMERIC: return NumericAction(control, key);
    case ENGINE_CONTROL_DATE:
    case ENGINE_CONTROL_TIME: return ClockAction(control, key);
    case ENGINE_CONTROL_STRING: return key == GUI_KEY_ENTER ? EditString(control) : EFI_UNSUPPORTED;
    case ENGINE_CONTROL_SUBMENU: return key == GUI_KEY_ENTER ? FollowSubmenu(control) : EFI_UNSUPPORTED;
    case ENGINE_CONTROL_PASSWORD:
    case ENGINE_CONTROL_ACTION:
      if (key != GUI_KEY_ENTER) return EFI_UNSUPPORTED;
      RunCallback(record, ENGINE_CALLBACK_CHANGED);
      return EFI_SUCCESS;
    default: return EFI_UNSUPPORTED;
  }
}

EFI_STATUS SetFocus(ENGINE_CONTROL_OBJECT* control, bool focused) {
  const ENGINE_CONTROL_TYPE type = control->Record.Type;
  const bool isStatement = type == ENGINE_CONTROL_LABEL || type == ENGINE_CONTROL_TEXT || type == ENGINE_CONTROL_MEMO;
  if (focused && (isStatement || ConditionOf(&control->Record) != ENGINE_CONDITION_NORMAL)) return EFI_UNSUPPORTED;
  control->Active = focused;
  return EFI_SUCCESS;
}

EFI_STATUS SetPosition(ENGINE_CONTROL_OBJECT* control, uint16_t column, uint16_t row) {
  control->Column = column;
  control->Row = row;
  return EFI_SUCCESS;
}

EFI_STATUS SetSize(ENGINE_CONTROL_OBJECT* control, uint16_t columns, uint16_t rows) {
  control->Width = columns;
  control->Height = rows;
  return EFI_SUCCESS;
}

// The engine has no text-mode screen of its own.
EFI_STATUS Draw(ENGINE_CONTROL_OBJECT* /*control*/) { return EFI_UNSUPPORTED; }

// All classes behave by the control's type; they are separate tables so that each can be hooked by itself.
constinit auto gMethods = [] {
  std::array<ENGINE_CONTROL_METHODS, kEngineControlClassCount> tables{};
  for (ENGINE_CONTROL_METHODS& methods : tables) {
    methods.Release = ReleaseControl;
    methods.Draw = Draw;
    methods.Action = Act;
    methods.SetFocus = SetFocus;
    methods.SetPosition = SetPosition;
    methods.SetSize = SetSize;
  }
  ENGINE_CONTROL_METHODS& list = tables[ENGINE_ITEM_LIST_METHODS - ENGINE_ITEM_CONTROL_METHODS];
  list.CreateOrScrollList = CreateOrScrollList;
  list.Release = ReleaseList;
  list.InitializeList = InitializeList;
  list.SetListCallback = SetListCallback;
  list.RunList = RunList;
  list.CloseList = CloseList;
  return tables;
}();

}  // namespace

ENGINE_CONTROL_METHODS* ControlMethods(ENGINE_NUMBER item) { return &gMethods[item - ENGINE_ITEM_CONTROL_METHODS]; }

EFI_STATUS InitializeControl(ENGINE_CONTROL_OBJECT* control) {
  ENGINE_CONTROL_RECORD& record = control->Record;
  control->Methods = ControlMethods(ClassOf(record.Type));
  record.HelpId = HelpOf(record.Opcode);
  record.ValueWidth = WidthOf(record.Opcode);

  if (const size_t size = TextSizeOf(record); size != 0)
    control->Text = TRY(PoolArray<char16_t>::Allocate(size)).Release().data();
  if (record.Type == ENGINE_CONTROL_NUMERIC) {
    const Range range = RangeOf(record.Opcode);
    control->Numeric = {0, range.Minimum, range.Maximum, range.Minimum, range.Step};
  }
  if (const OptionList options(record.Opcode); IsSelection(record) && options.Count() != 0) {
    auto entries = TRY(PoolArray<ENGINE_OPTION_ENTRY>::Allocate(options.Count()));
    for (size_t i = 0; i < entries.size(); ++i) entries[i] = {options.StringId(i), options.Value(i)};
    control->Selection = {record.Handle, 0, options.Count(), entries.Release().data()};
  }
  SyncControl(control);
  return EFI_SUCCESS;
}

EFI_STATUS ResetControl(ENGINE_CONTROL_OBJECT* control) {
  FreePool(std::exchange(control->Text, nullptr));
  if (IsSelection(control->Record)) FreePool(std::exchange(control->Selection, {}).Options);
  control->Editing = false;
  return EFI_SUCCESS;
}

EFI_STATUS ReleaseControl(void* control, bool freeMemory) {
  ResetControl(static_cast<ENGINE_CONTROL_OBJECT*>(control));
  if (freeMemory) FreePool(control);
  return EFI_SUCCESS;
}

void SyncControl(ENGINE_CONTROL_OBJECT* control) {
  const ENGINE_CONTROL_RECORD& record = control->Record;
  if (control->Editing) return;
  switch (record.Type) {
    case ENGINE_CONTROL_ONE_OF:
    case ENGINE_CONTROL_CHECK_BOX:
      if (IsError(SelectValue(control, StoredValue(record)))) control->Selection.CurrentIndex = 0;
      break;
    case ENGINE_CONTROL_NUMERIC: SelectValue(control, StoredValue(record)); break;
    case ENGINE_CONTROL_STRING:
    case ENGINE_CONTROL_STORED_TEXT:
      ReadValue(record.StoreIndex, OffsetOf(record.Opcode), WidthOf(record.Opcode), control->Text);
      break;
    case ENGINE_CONTROL_DATE:
    case ENGINE_CONTROL_TIME: ReadClock(&record, &control->Time); break;
    default: break;
  }
}

void SyncAllControls() {
  for (uint32_t page = 0; page < gSession.App.PageCount; ++page) {
    for (ENGINE_CONTROL_OBJECT* control : PageControls(page)->All()) SyncControl(control);
  }
}

uint64_t GetSelectedValue(ENGINE_CONTROL_OBJECT* control) {
  if (control->Record.Type == ENGINE_CONTROL_NUMERIC) return control->Numeric.Current;
  const OptionList options(control->Record.Opcode);
  const size_t index = IsSelection(control->Record) ? control->Selection.CurrentIndex : options.Count();
  return index < options.Count() ? options.Value(index) : 0;
}

EFI_STATUS SelectValue(ENGINE_CONTROL_OBJECT* control, uint64_t value) {
  if (control->Record.Type == ENGINE_CONTROL_NUMERIC) {
    control->Numeric.Current = value;
    return EFI_SUCCESS;
  }
  const OptionList options(control->Record.Opcode);
  const uint16_t index = options.IndexOf(value);
  if (!IsSelection(control->Record) || index == options.Count()) return EFI_NOT_FOUND;
  control->Selection.CurrentIndex = index;
  return EFI_SUCCESS;
}

uint32_t KeyOf(const ENGINE_ACTION_RECORD& action) {
  // Shift is how some layouts reach '+' and the digits; with a scan code it asks for something else.
  const uint32_t foreign = GUI_MOD_CTRL | GUI_MOD_ALT | (action.ScanCode != 0 ? GUI_MOD_SHIFT : 0);
  if (action.Kind != ENGINE_ACTION_KEY || (action.ShiftState & foreign) != 0) return 0;
  return GuiKeyWord(action.ScanCode, action.Character);
}

int StepOf(uint32_t key) {
  if (key == u'+' || key == GUI_KEY_PAGE_UP) return 1;
  return key == u'-' || key == GUI_KEY_PAGE_DOWN ? -1 : 0;
}

bool TypeDigit(uint32_t key, bool& editing, std::span<char16_t> buffer) {
  if (key >= u'0' && key <= u'9') {
    if (!std::exchange(editing, true)) buffer[0] = 0;
    const char16_t digit = key;
    StrAppend(buffer, {&digit, 1});
    return true;
  }
  if (!editing || key != GUI_KEY_BACKSPACE) return false;
  if (const size_t length = TextView(buffer.data()).size(); length != 0) buffer[length - 1] = 0;
  return true;
}

}  // namespace engine
