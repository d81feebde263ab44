// The change journal as the text of the exit summary: one line an entry, prompt and values in two columns.
#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/form_model.h"
#include "gui/engine/forms/journal.h"
#include "gui/engine/forms/journal_ring.h"
#include "lib/print.h"
#include "lib/strings.h"

namespace {

using Line = std::span<char16_t>;

constexpr size_t kDefaultBufferBytes = 0x10000;
constexpr size_t kDefaultSize = 0x8000;
constexpr size_t kTimeTextSize = 32;

size_t PlainLine(Line line, std::u16string_view prompt) { return Print(line, u"%s\n", prompt); }

size_t ChangeLine(Line line, std::u16string_view prompt, const char16_t* from, const char16_t* to) {
  return Print(line, u"%s \x7F  [%s] → [%s]\n", prompt, TextView(from), TextView(to));
}

PoolPtr<char16_t> PromptOf(const ENGINE_CONTROL_RECORD* control) {
  return control != nullptr ? FormFetchString(control->Handle, ControlValueId(control)) : PoolPtr<char16_t>();
}

// These prompts are fetched anew because the language may be the very thing that changed.
void RenewPrompt(CHANGE_JOURNAL_ENTRY& entry, const ENGINE_CONTROL_RECORD* control) {
  if (PoolPtr<char16_t> prompt = PromptOf(control)) FreePool(std::exchange(entry.Prompt, prompt.Release()));
}

void JournalFormatTime(std::span<char16_t> text, const JournalValue& value) {
  const EFI_TIME time = value.Bytes().Load<EFI_TIME>().ValueOr({});
  size_t length = 0;
  switch (gEngine.Utilities->GetDateOrder()) {
    case ENGINE_DATE_YEAR_DAY_MONTH: length = Print(text, u"%04d/%02d/%02d", time.Year, time.Day, time.Month); break;
    case ENGINE_DATE_DAY_MONTH_YEAR: length = Print(text, u"%02d/%02d/%04d", time.Day, time.Month, time.Year); break;
    case ENGINE_DATE_YEAR_MONTH_DAY: length = Print(text, u"%04d/%02d/%02d", time.Year, time.Month, time.Day); break;
    default: length = Print(text, u"%02d/%02d/%04d", time.Month, time.Day, time.Year); break;
  }
  Print(text.subspan(length), u" %02d:%02d:%02d", time.Hour, time.Minute, time.Second);
}

size_t TimeLine(Line line, CHANGE_JOURNAL_ENTRY& entry) {
  RenewPrompt(entry, FormFindControlRecord([](const auto& record) { return record.Type == ENGINE_CONTROL_TIME; }));
  char16_t from[kTimeTextSize];
  char16_t to[kTimeTextSize];
  JournalFormatTime(from, entry.Old);
  JournalFormatTime(to, entry.New);
  return Print(line, u"%s \x7F [%s] → [%s]\n", entry.Prompt != nullptr ? entry.Prompt : u"System Time", from, to);
}

size_t FanLine(Line line, const CHANGE_JOURNAL_ENTRY& entry) {
  const PoolPtr title(PointerAt<char16_t>(FormGetPageTitle(entry.Offset, true)));
  return Print(line, u"%s Fan settings changed\n", TextView(title.Get()));
}

size_t LanguageLine(Line line, const CHANGE_JOURNAL_ENTRY& entry, std::u16string_view prompt) {
  const auto languages = gEngine.Languages;
  if (entry.Old.Number() >= languages.size() || entry.New.Number() >= languages.size()) return PlainLine(line, prompt);
  return ChangeLine(line, prompt, languages[entry.Old.Number()].Name, languages[entry.New.Number()].Name);
}

size_t OptionLine(Line line, const CHANGE_JOURNAL_ENTRY& entry, std::u16string_view prompt,
                  const ENGINE_CONTROL_RECORD& control) {
  const EngineOptions options(control);
  const uint16_t from = options.IndexOf(entry.Old.Number());
  const uint16_t to = options.IndexOf(entry.New.Number());
  if (from == options.Count() || to == options.Count()) return PlainLine(line, prompt);
  return ChangeLine(line, prompt, FormFetchString(options.Handle(), options.StringId(from)).Get(),
                    FormFetchString(options.Handle(), options.StringId(to)).Get());
}

// The numeric control that shows the entry's field on the engine's current page.
ENGINE_CONTROL_OBJECT* JournalFindStatement(const CHANGE_JOURNAL_ENTRY& entry) {
  const ENGINE_ITEM_LIST* list = PageFirstItemList(FormPageObject(gEngine.App->CurrentPage));
  if (list == nullptr) return nullptr;
  for (ENGINE_CONTROL_OBJECT* control : list->All()) {
    const ENGINE_CONTROL_RECORD& record = control->Record;
    if (record.Type == ENGINE_CONTROL_NUMERIC && record.StoreIndex == entry.Store &&
        gEngine.Utilities->GetValueOffset(record.Opcode) == entry.Offset)
      return control;
  }
  return nullptr;
}

size_t NumericLine(Line line, const CHANGE_JOURNAL_ENTRY& entry, std::u16string_view prompt) {
  ENGINE_CONTROL_OBJECT* statement = JournalFindStatement(entry);
  if (statement == nullptr)
    return Print(line, u"%s \x7F  [%lu] → [%lu]\n", prompt, entry.Old.Number(), entry.New.Number());
  char16_t from[kEngineValueTextSize];
  char16_t to[kEngineValueTextSize];
  FormFormatValue(statement, entry.Old.Number(), from);
  FormFormatValue(statement, entry.New.Number(), to);
  return ChangeLine(line, prompt, from, to);
}

size_t RenderEntry(Line line, CHANGE_JOURNAL_ENTRY& entry) {
  if (entry.Store == JOURNAL_INDEX_SYSTEM_TIME) return TimeLine(line, entry);
  if (entry.Store == JOURNAL_INDEX_POINTER_VALUE) return FanLine(line, entry);

  const ENGINE_CONTROL_RECORD* control = JournalFindControl(entry.Store, entry.Offset);
  if (entry.Store == ENGINE_STORE_LANGUAGE) RenewPrompt(entry, control);
  char16_t unnamed[48];
  Print(unnamed, u"Var%d Offset=%d", entry.Store, entry.Offset);
  // A prompt may carry columns of its own after the separator, such as what a setting reads now. The list shows what
  // follows the line's first separator as the change, so only the prompt's first column goes before it.
  std::u16string_view prompt = entry.Prompt != nullptr ? entry.Prompt : unnamed;
  prompt = prompt.substr(0, prompt.find(kEngineColumnSeparator));

  if (entry.Store == ENGINE_STORE_LANGUAGE) return LanguageLine(line, entry, prompt);
  switch (control != nullptr ? control->Type : ENGINE_CONTROL_NONE) {
    case ENGINE_CONTROL_ONE_OF:
    case ENGINE_CONTROL_CHECK_BOX: return OptionLine(line, entry, prompt, *control);
    case ENGINE_CONTROL_NUMERIC: return NumericLine(line, entry, prompt);
    default: return PlainLine(line, prompt);
  }
}

}  // namespace

EFI_STATUS JournalRenderText(char16_t** text, size_t* size, size_t lineLimit) {
  if (text == nullptr || size == nullptr) return EFI_INVALID_PARAMETER;
  if (*text == nullptr || *size == 0) {
    *text = TRY(PoolArray<char16_t>::Allocate(kDefaultBufferBytes / sizeof(char16_t))).Release().data();
    *size = kDefaultSize;
  }
  const Line room(*text, *size / sizeof(char16_t));
  if (lineLimit == 0) lineLimit = CHANGE_JOURNAL::kSlots;

  JournalEnable(false);
  size_t length = StrCopy(room, u"");
  for (size_t age = 0; age < gJournal.Count() && age < lineLimit && length + 1 < room.size(); ++age)
    length += RenderEntry(room.subspan(length), gJournal.FromOldest(age));
  JournalEnable(true);
  return length != 0 ? EFI_SUCCESS : EFI_NOT_AVAILABLE_YET;
}
