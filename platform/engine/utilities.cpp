// The control utility table.
#include "lib/print.h"
#include "lib/variables.h"
#include "platform/engine/clock_controls.h"
#include "platform/engine/controls.h"
#include "platform/engine/opcodes.h"
#include "platform/engine/pages.h"
#include "platform/engine/passwords.h"
#include "platform/engine/popup_list.h"
#include "platform/engine/questions.h"
#include "platform/engine/services.h"
#include "platform/engine/stores.h"

namespace engine {
namespace {

using Record = ENGINE_CONTROL_RECORD;
using Object = ENGINE_CONTROL_OBJECT;
using Opcode = EFI_IFR_OP_HEADER;

// Holds the answer for the record last passed to PrepareLookup. GetLookupMode takes no record, so
// the two have to be called in that order.
constinit uint32_t gLookupMode = 0;

// Asked for the title, it returns the prompt's string id and ignores offset and width. Any other
// request reads a field from the record's own store, with an offset and width that have to fit in
// 16 bits.
uint64_t Inspect(const Record* record, ENGINE_INSPECTION what, size_t offset, size_t width) {
  if (what == ENGINE_INSPECT_TITLE) return PromptOf(record->Opcode);
  return ReadField({record->StoreIndex, static_cast<uint16_t>(offset), static_cast<uint16_t>(width)});
}

// Hands two pool arrays to the caller, who then owns them. Nothing is written to the outputs until
// both allocations have succeeded, and the handle and the two indexes may be null.
EFI_STATUS GetOptions(const Record* record, EFI_HII_HANDLE* handle, uint16_t** stringIds, uint64_t** values,
                      uint16_t* count, uint16_t* defaultIndex, uint16_t* factoryIndex) {
  const OptionList options(record->Opcode);
  if (options.Count() == 0) return EFI_NOT_FOUND;
  // Each array belongs to its holder until it is released below, so a failure of the second
  // allocation also frees the first.
  auto idArray = TRY(PoolArray<uint16_t>::Allocate(options.Count()));
  auto valueArray = TRY(PoolArray<uint64_t>::Allocate(options.Count()));
  for (size_t i = 0; i < options.Count(); ++i) {
    idArray[i] = options.StringId(i);
    valueArray[i] = options.Value(i);
  }
  *stringIds = idArray.Release().data();
  *values = valueArray.Release().data();
  *count = options.Count();
  if (handle != nullptr) *handle = record->Handle;
  // The remainder keeps the index inside the list: with three options, 2 stays 2 and 3 becomes 0.
  // Default and factory default are the same here.
  if (defaultIndex != nullptr) *defaultIndex = options.DefaultIndex() % options.Count();
  if (factoryIndex != nullptr) *factoryIndex = options.DefaultIndex() % options.Count();
  return EFI_SUCCESS;
}

// Fills the caller's array and allocates nothing. Asking for fewer records than there are options
// is fine; asking for more is refused before anything is written.
EFI_STATUS GetOptionRecords(const Record* record, ENGINE_OPTION_RECORD* records, size_t count) {
  const OptionList options(record->Opcode);
  if (count > options.Count()) return EFI_INVALID_PARAMETER;
  for (size_t i = 0; i < count; ++i)
    records[i] = {options.StringId(i), options.Value(i), {}, !IsAvailable(*record, options.Value(i))};
  return EFI_SUCCESS;
}

// The option array comes without a length, so it must have at least as many entries as the
// selection's own count, which is what the index is checked against.
EFI_STATUS ApplyCurrentOption(Object* control, const ENGINE_OPTION_ENTRY* options, bool notify) {
  const ENGINE_SELECTION_STATE& selection = control->Selection;
  if (!IsSelection(control->Record) || options == nullptr || selection.CurrentIndex >= selection.OptionCount)
    return EFI_INVALID_PARAMETER;
  const uint64_t value = options[selection.CurrentIndex].Value;
  // With notify the change goes through ChangeValue; without it the field alone is written.
  return notify ? ChangeValue(control->Record, value) : WriteField(FieldOf(control->Record), value);
}

EFI_STATUS NotifyChanged(const Record* record, uint16_t /*questionId*/, uint32_t action, bool redraw) {
  RunCallback(*record, action);
  // Only ever sets the flag, so a redraw that is already pending is not lost when the caller asks
  // for none.
  if (redraw) gSession.App.Redraw = true;
  return EFI_SUCCESS;
}

// Every value of a range can be chosen, so a search ends where it starts.
int64_t FindPosition(Object* control, uint64_t position, uint32_t /*direction*/, uint64_t /*argument*/) {
  // With a maximum of 9, position 9 is returned as it is and 10 gives -1.
  return position <= RangeOf(control->Record.Opcode).Maximum ? static_cast<int64_t>(position) : -1;
}

EFI_STATUS LookupValue(const Record* record, ENGINE_VALUE_LOOKUP* lookup, uint64_t /*reserved*/) {
  const Item& item = ItemOf(*record);
  // A question without a translation leaves the lookup untouched. The automatic value has nothing
  // to translate and yields 0.
  if (item.Translate == nullptr) return EFI_UNSUPPORTED;
  lookup->Result = lookup->Value != item.AutoValue ? item.Translate(gContext, item, lookup->Value) : 0;
  return EFI_SUCCESS;
}

// Digits that were typed but not confirmed are not part of what is saved.
void PrepareSave(uint64_t /*reserved*/) {
  for (uint32_t page = 0; page < gSession.App.PageCount; ++page) {
    for (Object* control : PageControls(page)->All()) control->Editing = false;
  }
}

// The controls are brought up to date with the stored values first, and the favorites hook gets
// the list afterwards. Without attached hooks or a favorites page the work ends after the first
// step.
void OpenPage(uint32_t pageIndex) {
  ENGINE_ITEM_LIST* list = PageControls(pageIndex);
  if (list == nullptr) return;
  for (Object* control : list->All()) SyncControl(control);
  if (gSession.Hooks == nullptr || PageOfForm(kEngineFavoritesFormId) == 0) return;
  // The hook marks the page's favorites and asks for a redraw, which is what the caller is in the middle of.
  const bool redraw = gSession.App.Redraw;
  gSession.Hooks->RefreshFavoritesPage(list);
  gSession.App.Redraw = redraw;
}

// Evaluated by the compiler, so the entries must be plain functions or lambdas without captures.
// Small lambdas adapt the signatures where the engine's own functions differ from the table's.
constexpr ENGINE_CONTROL_UTILITIES MakeUtilities() {
  ENGINE_CONTROL_UTILITIES table{};

  table.Inspect = Inspect;
  table.ReadValue = ReadValue;
  table.WriteValue = WriteValue;
  table.WriteVariable = [](const char16_t* name, const EFI_GUID* vendor, uint32_t attributes, const void* data,
                           size_t size) { return WriteVariable(name, *vendor, attributes, ByteView::At(data, size)); };
  table.PrepareSave = PrepareSave;

  // Prompts of all three kinds are found in the same way, so the entries share one function.
  table.GetPromptId = table.GetMemoPromptId = table.GetTextPromptId = PromptOf;
  table.GetHelpId = HelpOf;
  table.GetTextValueId = SecondTextOf;
  table.GetValueOffset = OffsetOf;
  table.GetOpcodeWidth = WidthOf;
  // The three range entries narrow to 32 bits.
  table.GetMinimum = [](const Opcode* opcode) -> uint32_t { return RangeOf(opcode).Minimum; };
  table.GetMaximum = [](const Opcode* opcode) -> uint32_t { return RangeOf(opcode).Maximum; };
  table.GetStep = [](const Opcode* opcode) -> uint32_t { return RangeOf(opcode).Step; };

  table.GetCondition = ConditionOf;
  table.GetValueWidth = [](const Record* record) -> size_t { return WidthOf(record->Opcode); };
  table.GetQuestionId = [](const Record* record) { return record->QuestionId; };
  // Question id 0 means that there is nobody to call.
  table.HasCallback = [](const Record* record) { return record->QuestionId != 0; };
  table.NotifyChanged = NotifyChanged;
  table.RefreshControl = [](const Record* record) { RunCallback(*record, ENGINE_CALLBACK_RETRIEVE); };
  table.GetActionTarget = [](const Record*, const ENGINE_ACTION_TARGET**) { return ENGINE_ACTION_TARGET::kNone; };
  table.OpenPage = OpenPage;

  table.CreateControlRecord = CreateControlRecord;
  table.GetControlKind = [](const Record* record) { return ItemOf(*record).Kind; };
  // There is nothing to adopt, and the caller only needs a success.
  table.AdoptControl = [](ENGINE_ITEM_LIST*, Object*) { return EFI_SUCCESS; };
  table.ReloadControl = [](Object* control, const ENGINE_PAGE_RECORD*) { SyncControl(control); };

  table.GetOptions = GetOptions;
  table.GetOptionRecords = GetOptionRecords;
  table.SyncCurrentOption = SyncControl;
  table.ApplyCurrentOption = ApplyCurrentOption;
  table.GetSelectedValue = GetSelectedValue;
  table.SelectValue = SelectValue;
  table.CountValues = CountValues;
  table.StepValue = StepValue;
  table.FormatValue = [](Object* control, uint64_t value, bool withUnit) {
    // A control without a text buffer is skipped. One that has a buffer must provide
    // kEngineValueTextSize characters.
    if (control->Text != nullptr) FormatValue(control->Record, value, withUnit, {control->Text, kEngineValueTextSize});
  };

  table.FindDefaultPosition = table.FindTranslatedDefaultPosition = FindPosition;
  // Values are kept in the form in which they are shown, so the conversion below returns its
  // input.
  table.NeedsConversion = [](const Record*) { return false; };
  table.ConvertValue = [](const Record*, uint64_t rawValue) { return rawValue; };
  table.PrepareLookup = [](const Record* record) {
    // Remembers only whether the item translates its values; the translation itself happens in
    // LookupValue.
    gLookupMode = ItemOf(*record).Translate != nullptr ? ENGINE_LOOKUP_TRANSLATED : 0;
  };
  table.GetLookupMode = [] { return gLookupMode; };
  table.LookupValue = LookupValue;

  table.GetListStyle = [](const Record*) { return uint32_t{0}; };
  table.SelectListValue = SelectListValue;
  table.MoveListRow = MoveListRow;

  table.ReadTime = ReadClock;
  table.GetWeekday = WeekdayOf;
  table.GetDateOrder = [] { return kDateOrder; };
  table.IsWeekdayShown = [] { return true; };
  table.FormatField = [](uint32_t value, uint32_t digits, char16_t* text, size_t size) {
    // Pads with zeros to the given number of digits, so 7 with two digits becomes "07". The size
    // counts characters and not bytes.
    Print({text, size}, u"%0*u", digits, value);
  };

  table.EncodePassword = EncodePassword;
  table.GetInstalledPasswords = InstalledPasswords;
  table.MatchPassword = MatchPassword;
  return table;
}

}  // namespace

// Initialized at compile time, so it can be used before any constructor has run. It is not const,
// so entries can still be replaced.
constinit ENGINE_CONTROL_UTILITIES gUtilities = MakeUtilities();

}  // namespace engine
