#include "gui/engine/forms/form_model.h"

#include "gui/engine/binding/binding.h"
#include "gui/engine/window/messages.h"
#include "lib/strings.h"
#include "record/gui_keys.h"
#include "record/gui_message_ids.h"
#include "record/gui_status.h"

constinit bool gEngineDialogActive = false;
constinit EFI_STATUS (*gShowOptionPopup)(ENGINE_CONTROL_OBJECT* control) = nullptr;

namespace {

// A check box always reads "Disabled" and "Enabled" from the driver's own strings.
constexpr uint64_t kCheckBoxStrings[] = {0xF8003, 0xF8002};

ENGINE_CONTROL_UTILITIES& Utilities() { return *gEngine.Utilities; }

PoolPtr<char16_t> FetchInCurrentLanguage(EFI_HII_HANDLE handle, uint16_t id) {
  char16_t language[kEngineLanguageCodeSize] = {};
  if (gEngine.CurrentLanguage != nullptr)
    StrCopy(language, BoundedView(gEngine.CurrentLanguage, kEngineLanguageCodeSize));
  return FormFetchString(handle, id, language[0] != 0 ? language : kEngineEnglish);
}

// Strings are wider than the word that stands for their value.
size_t WordWidth(size_t width) { return width < sizeof(uint64_t) ? width : sizeof(uint64_t); }

uint16_t VariableOffset(const ENGINE_CONTROL_RECORD& record) {
  return reinterpret_cast<const EFI_IFR_CHECKBOX*>(record.Opcode)->Question.VarOffset;
}

uint64_t AccessFlags(const ENGINE_CONTROL_RECORD& record) {
  const uint64_t live = record.RefreshInterval != 0 ? QUESTION_ACCESS_LIVE : 0;
  switch (Utilities().GetCondition(&record)) {
    case ENGINE_CONDITION_GRAYED: return live | QUESTION_ACCESS_GRAYED;
    case ENGINE_CONDITION_SUPPRESSED: return live | QUESTION_ACCESS_SUPPRESSED;
    case ENGINE_CONDITION_LOCKED: return live | QUESTION_ACCESS_LOCKED;
    default: return live;
  }
}

bool SubmenuActsInPlace(QUESTION_KEY key, const ENGINE_CONTROL_RECORD& record) {
  if (record.TargetPageIndex == record.PageIndex) return true;
  const ENGINE_CONTROL_OBJECT* control = FormGetPageControl(key);
  return control != nullptr && control->SubmenuStyle == ENGINE_SUBMENU_EXEC;
}

EFI_STATUS FillOptionDetails(const ENGINE_CONTROL_RECORD& record, const EngineOptions& options,
                             QUESTION_VALUE::OPTIONS& details) {
  const size_t count = options.Count();
  const auto records = TRY(PoolArray<ENGINE_OPTION_RECORD>::Allocate(count));
  uint64_t* block = TRY(PoolArray<uint64_t>::Allocate(3 * count)).Release().data();
  details = {.Values = block, .StringIds = block + count, .Marks = block + 2 * count};

  const bool hasMarks = Utilities().GetOptionRecords(&record, records.data(), count) == EFI_SUCCESS;
  for (size_t i = 0; i < count; ++i) {
    const bool ownText = record.Type == ENGINE_CONTROL_CHECK_BOX && i < std::size(kCheckBoxStrings);
    details.Values[i] = options.Value(i);
    details.StringIds[i] = ownText ? kCheckBoxStrings[i] : options.StringId(i);
    details.Marks[i] = hasMarks && records[i].Marked == 1 ? 1 : 0;
  }
  return EFI_SUCCESS;
}

EFI_STATUS FillSelection(const ENGINE_CONTROL_RECORD& record, uint64_t stored, bool withDetails,
                         QUESTION_VALUE& value) {
  const EngineOptions options(record);
  RETURN_IF_ERROR(options.Status());
  if (withDetails && options.Count() != 0) RETURN_IF_ERROR(FillOptionDetails(record, options, value.Options));
  const uint16_t index = options.IndexOf(stored);
  value.Count = options.Count();
  value.Current = index < options.Count() ? index : 0;
  return EFI_SUCCESS;
}

Result<uint64_t> ValueOfOption(const ENGINE_CONTROL_RECORD& record, uint64_t index) {
  const EngineOptions options(record);
  RETURN_IF_ERROR(options.Status());
  if (index >= options.Count()) return Fail(EFI_INVALID_PARAMETER);
  return options.Value(index);
}

EFI_STATUS OpenEditor(ENGINE_CONTROL_OBJECT* control, const ENGINE_ACTION_RECORD& action) {
  const auto runAction = [&](ENGINE_NUMBER methods) { return gEngine.Methods(methods)->Action(control, &action); };
  switch (control->Record.Type) {
    case ENGINE_CONTROL_ONE_OF:
    case ENGINE_CONTROL_CHECK_BOX: RETURN_IF_ERROR(LoadOptionList(control, true)); [[fallthrough]];
    case ENGINE_CONTROL_NUMERIC: return gShowOptionPopup != nullptr ? gShowOptionPopup(control) : EFI_UNSUPPORTED;
    case ENGINE_CONTROL_SUBMENU: return runAction(ENGINE_ITEM_SUBMENU_METHODS);
    case ENGINE_CONTROL_STRING: return runAction(ENGINE_ITEM_STRING_METHODS);
    case ENGINE_CONTROL_PASSWORD: return runAction(ENGINE_ITEM_PASSWORD_METHODS);
    case ENGINE_CONTROL_ACTION: return runAction(ENGINE_ITEM_ACTION_METHODS);
    default: return GUI_STATUS_DONE;
  }
}

}  // namespace

EFI_STATUS FormReadStoredValue(const ENGINE_CONTROL_RECORD& record, uint64_t* value) {
  *value = 0;
  const size_t width = Utilities().GetValueWidth(&record);
  if (width == 0) return GUI_STATUS_DONE;
  return Utilities().ReadValue(record.StoreIndex, VariableOffset(record), WordWidth(width), value);
}

EFI_STATUS FormWriteStoredValue(const ENGINE_CONTROL_RECORD& record, uint64_t value) {
  const size_t width = Utilities().GetValueWidth(&record);
  if (width == 0) return GUI_STATUS_DONE;
  RETURN_IF_ERROR(Utilities().WriteValue(record.StoreIndex, VariableOffset(record), WordWidth(width), &value));
  if (Utilities().HasCallback(&record))
    Utilities().NotifyChanged(&record, Utilities().GetQuestionId(&record), ENGINE_CALLBACK_CHANGED, true);
  return EFI_SUCCESS;
}

EFI_STATUS FormGetQuestionInfo(QUESTION_KEY key, QUESTION_INFO* info) {
  if (info == nullptr) return EFI_INVALID_PARAMETER;
  *info = {};
  if (key == 0) return EFI_INVALID_PARAMETER;
  const ENGINE_CONTROL_RECORD* record = FormGetControl(key);
  if (record == nullptr) return EFI_NOT_FOUND;
  if (record->Type == ENGINE_CONTROL_TEXT && FormGetControl(key, 1) == nullptr) return EFI_COMPROMISED_DATA;

  const bool inPlace = record->Type == ENGINE_CONTROL_SUBMENU && SubmenuActsInPlace(key, *record);
  *info = {.Key = key,
           .Kind = inPlace ? QUESTION_KIND_ACTION : FormMapControlKind(record),
           .PromptId = ControlValueId(record),
           .HelpId = Utilities().GetHelpId(record->Opcode),
           .Handle = record->Handle,
           .Access = AccessFlags(*record)};
  return EFI_SUCCESS;
}

EFI_STATUS FormGetQuestionValue(QUESTION_KEY key, QUESTION_VALUE* value, bool withDetails) {
  if (value == nullptr) return EFI_INVALID_PARAMETER;
  *value = {};
  const ENGINE_CONTROL_RECORD* record = FormGetControl(key);
  if (record == nullptr) return EFI_NOT_FOUND;
  value->Key = key;
  value->Handle = record->Handle;
  value->Kind = FormMapControlKind(record);

  uint64_t stored = 0;
  if (const EFI_STATUS status = FormReadStoredValue(*record, &stored); status != GUI_STATUS_DONE)
    RETURN_IF_ERROR(status);

  switch (record->Type) {
    case ENGINE_CONTROL_SUBMENU:
      if (const ENGINE_PAGE_RECORD* target = FormPageRecord(record->TargetPageIndex)) value->Current = target->FormId;
      value->Count = record->TargetPageIndex;
      return EFI_SUCCESS;
    case ENGINE_CONTROL_TEXT:
      value->Text = FetchInCurrentLanguage(record->Handle, Utilities().GetTextValueId(record->Opcode)).Release();
      return EFI_SUCCESS;
    case ENGINE_CONTROL_ONE_OF:
    case ENGINE_CONTROL_CHECK_BOX: return FillSelection(*record, stored, withDetails, *value);
    case ENGINE_CONTROL_NUMERIC:
      value->Current = static_cast<uint32_t>(stored);
      value->Range = {Utilities().GetMinimum(record->Opcode), Utilities().GetMaximum(record->Opcode),
                      Utilities().GetStep(record->Opcode)};
      return EFI_SUCCESS;
    default: return EFI_SUCCESS;
  }
}

EFI_STATUS FormFreeQuestionValue(QUESTION_VALUE* value) {
  if (value == nullptr) return EFI_INVALID_PARAMETER;
  switch (value->Kind) {
    case QUESTION_KIND_TEXT:
    case QUESTION_KIND_STATIC: FreePool(std::exchange(value->Text, nullptr)); break;
    case QUESTION_KIND_ONE_OF:
    case QUESTION_KIND_CHECK:
    case QUESTION_KIND_STRING: FreePool(std::exchange(value->Options, {}).Values); break;
    default: break;
  }
  return EFI_SUCCESS;
}

EFI_STATUS FormSetQuestionValue(GUI_WINDOW* notify, const QUESTION_VALUE* value) {
  if (value == nullptr) return EFI_INVALID_PARAMETER;
  if (gEngineDialogActive) return EFI_WRITE_PROTECTED;
  const ENGINE_CONTROL_RECORD* record = FormGetControl(static_cast<QUESTION_KEY>(value->Key));
  if (record == nullptr) return EFI_NOT_FOUND;

  uint64_t stored = 0;
  RETURN_IF_ERROR(FormReadStoredValue(*record, &stored));
  switch (record->Type) {
    case ENGINE_CONTROL_ONE_OF:
    case ENGINE_CONTROL_CHECK_BOX: stored = TRY(ValueOfOption(*record, value->Current)); break;
    case ENGINE_CONTROL_NUMERIC: stored = value->Current; break;
    default: return EFI_SUCCESS;
  }
  const EFI_STATUS status = FormWriteStoredValue(*record, stored);
  // Also after a failure, so that an editor which already shows the new value falls back to the stored one.
  if (notify != nullptr) WndPostMessage(notify, GUI_MSG_LANGUAGE_CHANGED, 0, 0);
  return status;
}

EFI_STATUS FormRunQuestionCallback(QUESTION_KEY key) {
  const ENGINE_CONTROL_RECORD* record = FormGetControl(key);
  if (record != nullptr && record->Type == ENGINE_CONTROL_TEXT) record = FormGetControl(key, 1);
  if (record == nullptr || gEngineDialogActive) return EFI_INVALID_PARAMETER;
  const ENGINE_CALLBACK_METHODS* methods = gEngine.CallbackMethods;
  if (record->QuestionId == 0 || methods == nullptr || methods->RunCallback == nullptr) return GUI_STATUS_DONE;

  const uint64_t wasActive = EngineQuery(ENGINE_QUERY_CALLBACK_ACTIVE);
  EngineCheck(ENGINE_QUERY_CALLBACK_ACTIVE, 1);
  const EFI_STATUS status = methods->RunCallback(record->Handle, ENGINE_CALLBACK_RETRIEVE, 0, record->QuestionId);
  EngineCheck(ENGINE_QUERY_CALLBACK_ACTIVE, wasActive);
  return status;
}

ENGINE_ACTION_RECORD FormKeyAction(uint32_t keyCode) {
  ENGINE_ACTION_RECORD action{};
  if (gEngine.App->CurrentAction != nullptr) action = *gEngine.App->CurrentAction;
  action.Kind = ENGINE_ACTION_KEY;
  action.ScanCode = GuiKeyScanCode(keyCode);
  action.Character = GuiKeyCharacter(keyCode);
  return action;
}

EFI_STATUS FormGoToQuestion(QUESTION_KEY key, uint32_t keyCode) {
  ENGINE_CONTROL_OBJECT* control = FormGetPageControl(key);
  if (control == nullptr) return EFI_NOT_FOUND;
  const uint32_t ownPage = control->Record.PageIndex;
  const uint32_t previousPage = std::exchange(gEngine.App->CurrentPage, ownPage);
  const bool wasActive = std::exchange(control->Active, true);

  const EFI_STATUS status = OpenEditor(control, FormKeyAction(keyCode));

  if (gEngine.App->CurrentPage == ownPage) gEngine.App->CurrentPage = previousPage;
  control->Active = wasActive;
  return status;
}

EFI_STATUS FormGetEngineString(uint16_t id, void* buffer, size_t size, EFI_HII_HANDLE handle) {
  if (buffer == nullptr || id == 0) return EFI_INVALID_PARAMETER;
  PoolPtr<char16_t> text = FetchInCurrentLanguage(handle, id);
  if (!text) return EFI_NOT_FOUND;
  if (size == 0) {
    *static_cast<char16_t**>(buffer) = text.Release();
  } else {
    StrCopy({static_cast<char16_t*>(buffer), size}, TextView(text.Get()));
  }
  return EFI_SUCCESS;
}

EFI_STATUS LoadOptionList(ENGINE_CONTROL_OBJECT* control, bool markCurrent) {
  const ENGINE_CONTROL_RECORD& record = control->Record;
  const EngineOptions options(record);
  RETURN_IF_ERROR(options.Status());
  uint64_t stored = 0;
  RETURN_IF_ERROR(Utilities().ReadValue(record.StoreIndex, Utilities().GetValueOffset(record.Opcode),
                                        WordWidth(Utilities().GetOpcodeWidth(record.Opcode)), &stored));

  auto entries = TRY(PoolArray<ENGINE_OPTION_ENTRY>::Allocate(options.Count()));
  for (size_t i = 0; i < entries.size(); ++i) entries[i] = {options.StringId(i), options.Value(i)};

  ENGINE_SELECTION_STATE& selection = control->Selection;
  FreePool(std::exchange(selection.Options, entries.Release().data()));
  selection.OptionHandle = options.Handle();
  selection.OptionCount = options.Count();
  if (const uint16_t index = options.IndexOf(stored); markCurrent && index < options.Count())
    selection.CurrentIndex = index;
  return EFI_SUCCESS;
}

void GetControlCurrentValue(ENGINE_CONTROL_OBJECT* control, uint64_t* value, bool* isDefault) {
  if (EngineQuery(ENGINE_QUERY_MARK_DEFAULTS, AddressOf(value), AddressOf(isDefault)) == 0) return;
  Utilities().PrepareLookup(&control->Record);
  const uint32_t mode = Utilities().GetLookupMode();
  if ((mode & ENGINE_LOOKUP_ACTIVE) == 0) *value = control->Numeric.Current;
  if ((mode & ENGINE_LOOKUP_TRANSLATED) == 0) return;

  ENGINE_VALUE_LOOKUP lookup{.Value = *value, .Result = 0, .Flags = 0};
  if (Utilities().LookupValue(&control->Record, &lookup, 0) == EFI_SUCCESS) {
    constexpr uint32_t kHighHalf = ENGINE_LOOKUP_PACKED | ENGINE_LOOKUP_PAIRED;
    *value = (mode & kHighHalf) == kHighHalf ? lookup.Result >> 16 : lookup.Result;
  }
  if (isDefault != nullptr && (lookup.Flags & ENGINE_LOOKUP_IS_DEFAULT) != 0) *isDefault = true;
}

void FormFormatValue(ENGINE_CONTROL_OBJECT* control, uint64_t value, char16_t (&text)[kEngineValueTextSize]) {
  text[0] = 0;
  char16_t* own = std::exchange(control->Text, text);
  Utilities().FormatValue(control, value, true);
  control->Text = own;
}
