#include "platform/engine/questions.h"

#include "lib/print.h"
#include "lib/strings.h"
#include "platform/engine/opcodes.h"
#include "platform/engine/stores.h"
#include "platform/engine/string_table.h"

namespace engine {
namespace {

constexpr Item kPlainItem = {.Type = ENGINE_CONTROL_NONE, .Prompt = {}};

bool Holds(const Condition& condition) {
  if (condition.Custom != nullptr) return condition.Custom(gContext);
  return condition.Subject.Width != 0 && (ReadField(condition.Subject) == condition.Value) == condition.WhenEqual;
}

uint64_t PowerOfTen(uint32_t exponent) {
  uint64_t power = 1;
  while (exponent-- > 0) power *= 10;
  return power;
}

uint64_t Distance(uint64_t a, uint64_t b) { return a > b ? a - b : b - a; }

// "1.25" with three places is 1250. Further decimals are dropped.
uint64_t ParseFixedPoint(std::u16string_view text, uint32_t places) {
  uint64_t number = 0;
  bool inFraction = false;
  for (const char16_t c : text) {
    if (c == u'.') inFraction = true;
    if (!IsDigit(c) || (inFraction && places == 0)) continue;
    number = number * 10 + (c - u'0');
    if (inFraction) --places;
  }
  return number * PowerOfTen(places);
}

uint64_t ClosestTranslated(const Item& item, Range range, uint64_t wanted) {
  uint64_t best = range.Minimum;
  uint64_t bestDistance = UINT64_MAX;
  for (uint64_t value = range.Minimum; value <= range.Maximum; value += range.Step) {
    const uint64_t distance = Distance(item.Translate(gContext, item, value), wanted);
    if (value == item.AutoValue || distance >= bestDistance) continue;
    best = value;
    bestDistance = distance;
  }
  return best;
}

uint64_t StepNumber(uint64_t value, Range range, bool forwards) {
  if (range.Step == 0) return value;
  if (value < range.Minimum) return range.Minimum;
  if (value > range.Maximum) return range.Maximum;
  if (forwards) return range.Maximum - value >= range.Step ? value + range.Step : value;
  return value - range.Minimum >= range.Step ? value - range.Step : range.Minimum;
}

// The opcode's range, less an automatic value that lies apart below it.
Range NumbersOf(const ENGINE_CONTROL_RECORD& record) {
  Range range = RangeOf(record.Opcode);
  if (const Item& item = ItemOf(record); item.AutoValue == range.Minimum) range.Minimum = item.Range().Minimum;
  return range;
}

uint64_t StepNumberOrAuto(uint64_t value, const ENGINE_CONTROL_RECORD& record, bool forwards) {
  const Range numbers = NumbersOf(record);
  return !forwards && value <= numbers.Minimum ? RangeOf(record.Opcode).Minimum : StepNumber(value, numbers, forwards);
}

uint64_t StepOption(uint64_t value, const OptionList& options, bool forwards) {
  const size_t index = options.IndexOf(value);
  if (index == options.Count()) return options.Count() != 0 ? options.Value(0) : value;
  if (forwards) return index + 1 < options.Count() ? options.Value(index + 1) : value;
  return index > 0 ? options.Value(index - 1) : value;
}

}  // namespace

const Item& ItemOf(const ENGINE_CONTROL_RECORD& record) {
  return record.Origin != nullptr ? *static_cast<const Item*>(record.Origin) : kPlainItem;
}

ENGINE_CONDITION ConditionOf(const ENGINE_CONTROL_RECORD* record) {
  const Item& item = ItemOf(*record);
  if (record->Type == ENGINE_CONTROL_TEXT_PARTNER || Holds(item.Suppress)) return ENGINE_CONDITION_SUPPRESSED;
  if (Holds(item.Lock)) return ENGINE_CONDITION_LOCKED;
  return Holds(item.Gray) ? ENGINE_CONDITION_GRAYED : ENGINE_CONDITION_NORMAL;
}

bool IsAvailable(const ENGINE_CONTROL_RECORD& record, uint64_t value) {
  for (const Option& option : ItemOf(record).Options) {
    if (option.Value == value) return !Holds(option.Unavailable);
  }
  return true;
}

Field FieldOf(const ENGINE_CONTROL_RECORD& record) {
  return {record.StoreIndex, OffsetOf(record.Opcode), WidthOf(record.Opcode)};
}

uint64_t StoredValue(const ENGINE_CONTROL_RECORD& record) { return ReadField(FieldOf(record)); }

EFI_STATUS ChangeValue(const ENGINE_CONTROL_RECORD& record, uint64_t value) {
  if (value == StoredValue(record)) return EFI_SUCCESS;
  RETURN_IF_ERROR(WriteField(FieldOf(record), value));
  RunCallback(record, ENGINE_CALLBACK_CHANGED);
  return EFI_SUCCESS;
}

void RunCallback(const ENGINE_CONTROL_RECORD& record, uint32_t action) {
  const Item& item = ItemOf(record);
  const Callback callback = action == ENGINE_CALLBACK_RETRIEVE ? item.Refreshed : item.Changed;
  if (callback != nullptr) callback(gContext, item);
}

size_t CountValues(ENGINE_CONTROL_OBJECT* control, uint64_t* first) {
  if (IsSelection(control->Record)) {
    const OptionList options(control->Record.Opcode);
    if (first != nullptr && options.Count() != 0) *first = options.Value(0);
    return options.Count();
  }
  const Range range = NumbersOf(control->Record);
  if (control->Record.Type != ENGINE_CONTROL_NUMERIC || range.Step == 0 || range.Maximum < range.Minimum) return 0;
  const uint64_t lowest = RangeOf(control->Record.Opcode).Minimum;
  if (first != nullptr) *first = lowest;
  return (range.Maximum - range.Minimum) / range.Step + (lowest < range.Minimum ? 2 : 1);
}

uint64_t StepValue(uint64_t value, ENGINE_CONTROL_OBJECT* control, ENGINE_NAVIGATION direction, bool* more) {
  const EFI_IFR_OP_HEADER* opcode = control->Record.Opcode;
  const bool forwards = direction == ENGINE_NAVIGATE_NEXT || direction == ENGINE_NAVIGATE_DOWN;
  const uint64_t next = IsSelection(control->Record) ? StepOption(value, OptionList(opcode), forwards)
                                                     : StepNumberOrAuto(value, control->Record, forwards);
  if (more != nullptr) *more = next != value;
  return next;
}

void FormatValue(const ENGINE_CONTROL_RECORD& record, uint64_t value, bool withUnit, std::span<char16_t> text) {
  const Item& item = ItemOf(record);
  const OptionList options(record.Opcode);
  text[0] = 0;
  if (const size_t index = options.IndexOf(value); index < options.Count()) {
    StrCopy(text, TextView(PoolPtr(GetString(record.Handle, options.StringId(index), nullptr)).Get()));
  } else if (item.Format != nullptr) {
    item.Format(gContext, item, value, text);
  } else if (value == item.AutoValue) {
    StrCopy(text, u"Auto");
  } else {
    const uint64_t number = item.Translate != nullptr ? item.Translate(gContext, item, value) : value;
    const uint64_t scale = PowerOfTen(item.DecimalPlaces);
    const size_t length = Print(text, u"%lu", number / scale);
    if (scale != 1) Print(text.subspan(length), u".%0*lu", item.DecimalPlaces, number % scale);
    if (withUnit) StrAppend(text, TextView(item.UnitText));
  }
}

uint64_t ParseValue(const ENGINE_CONTROL_RECORD& record, std::u16string_view typed) {
  const Item& item = ItemOf(record);
  const Range range = NumbersOf(record);
  const uint64_t wanted = ParseFixedPoint(typed, item.DecimalPlaces);
  if (wanted == 0 && item.AutoValue != Item::kUnset) return item.AutoValue;
  if (item.Translate != nullptr && range.Step != 0) return ClosestTranslated(item, range, wanted);
  if (wanted <= range.Minimum) return range.Minimum;
  const uint64_t bounded = wanted < range.Maximum ? wanted : range.Maximum;
  return range.Step != 0 ? bounded - (bounded - range.Minimum) % range.Step : bounded;
}

}  // namespace engine
