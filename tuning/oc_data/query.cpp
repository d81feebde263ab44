// The overclocking data's answers to item queries. A field's index is its value, so converting between the two means
// moving a number onto the field's grid.
#include <algorithm>

#include "lib/strings.h"
#include "tuning/driver.h"
#include "tuning/oc_data/oc_data.h"
#include "tuning/parts.h"

namespace {

constexpr const char16_t* kAutoText = u"Auto";
constexpr const char16_t* kDisabledText = u"Disabled";
constexpr uint32_t kValueItemFormat = 0xA2A;

// ---- Grids ----

// Thirds are written as 33 and 66, so that steps of 33 fall one short in every hundred.
constexpr bool IsShortOfAThird(uint64_t value) { return value % 100 == 32 || value % 100 == 65 || value % 100 == 99; }
constexpr bool IsPastAThird(uint64_t value) { return value % 100 == 1 || value % 100 == 34 || value % 100 == 67; }

uint32_t SnapToThirds(const OcAttributes& field, uint32_t value) {
  if (IsPastAThird(value)) return value - 1;
  return IsShortOfAThird(value) && field.Has(TUNE_OC_FLAG_SPEED_GRID | TUNE_OC_FLAG_THIRDS_ROUND_UP) ? value + 1
                                                                                                     : value;
}

uint32_t RaiseOntoSteps(const OcAttributes& field, uint32_t value) {
  uint64_t step = field.Min;
  while (step < value && step < field.Max) {
    step += field.Step;
    if (field.Has(TUNE_OC_FLAG_THIRDS) && IsShortOfAThird(step)) ++step;
  }
  return static_cast<uint32_t>(step);
}

// Memory runs at 2000, 2400, then from 3200 in steps of 200 and from 8000 in steps of 100. A speed in between is one
// step from a real one, and goes on in the direction in which the user is moving.
uint32_t SnapToMemorySpeed(uint32_t speed, uint32_t step, uint32_t previousSpeed) {
  speed -= speed % 100;
  if (speed > 3200 && speed < 8000 && speed % 200 != 0) speed = previousSpeed > speed ? speed - step : speed + step;
  switch (speed) {
    case 2300: return 2000;
    case 2100:
    case 3100: return 2400;
    case 2500: return 3200;
    default: return speed;
  }
}

uint32_t SnapToGrid(const OcAttributes& field, uint32_t value, uint32_t previousSpeed = 0) {
  if (!IsInRange(field, value)) value = field.Default;
  if (field.Step <= 1) return value;
  if (field.Has(TUNE_OC_FLAG_THIRDS)) value = SnapToThirds(field, value);
  if (field.Has(TUNE_OC_FLAG_SPEED_GRID)) return SnapToMemorySpeed(value, field.Step, previousSpeed);
  return RaiseOntoSteps(field, value);
}

// ---- Readouts, which follow the value that was converted last for their option ----

constexpr bool IsCpuRecord(const OcField& field, size_t offset) {
  return field.Block == TUNE_OC_BLOCK_CPU && field.Offset == offset;
}
constexpr bool IsMemoryRecord(const OcField& field, size_t offset) {
  return field.Block == TUNE_OC_BLOCK_MEMORY && field.Offset == offset;
}

uint32_t AutomaticMemorySpeed(const OcStore& oc) {
  if (const TUNE_OC_PRESET* preset = oc.PresetB()) return preset->MemorySpeed.Value;
  const TUNE_OC_PRESET* preset = oc.PresetA();
  if (preset != nullptr && preset->MemorySpeed.Value != 0) return preset->MemorySpeed.Value;
  return oc.Memory.ProfileSpeed[oc.Profile()].Value;
}

void TuneOcNotePending(OcStore& oc, const OcField& field, const OcAttributes& attributes, TUNE_QUERY_REQUEST& request) {
  if (!attributes.Has(TUNE_OC_FLAG_DRIVES_READOUT)) return;
  request.Flags |= TUNE_FLAG_HAS_DEPENDANTS;
  const uint32_t value = request.Value;
  if (IsMemoryRecord(field, offsetof(TUNE_OC_MEMORY_BLOCK, Speed))) {
    oc.PendingMemorySpeed = value != 0 ? value : AutomaticMemorySpeed(oc);
  } else if (IsCpuRecord(field, offsetof(TUNE_OC_CPU_BLOCK, Frequency)) && (oc.Cpu.FrequencyLock & 1) == 0) {
    oc.PendingFrequency = value == 0 && attributes.Has(TUNE_OC_FLAG_AUTO) ? attributes.DefinitionValue : value;
  }
}

// Nothing for another field, or while the clock part has not said what the base clock is.
std::optional<uint32_t> Readout(const TuneDriver& driver, const OcField& field) {
  const TUNE_CLOCK_WORDS& clock = driver.Clocks.Words;
  if (IsCpuRecord(field, offsetof(TUNE_OC_CPU_BLOCK, FrequencyReadout)) && clock.ReadoutScale != 0) {
    return clock.EffectiveClock * driver.Oc.PendingFrequency / clock.ReadoutScale;
  }
  if (IsMemoryRecord(field, offsetof(TUNE_OC_MEMORY_BLOCK, SpeedReadout)) && clock.ReadoutDefault != 0) {
    return clock.EffectiveClock * driver.Oc.PendingMemorySpeed / clock.ReadoutDefault;
  }
  return std::nullopt;
}

// ---- Answers ----

uint32_t FractionFlag(const OcAttributes& field) { return field.Format.Digits() > 1 ? TUNE_FLAG_FRACTION : 0; }

uint32_t StyleFlags(const OcAttributes& field) {
  return (field.Has(TUNE_OC_FLAG_QUIET) ? TUNE_FLAG_QUIET : 0) |
         (field.Has(TUNE_OC_FLAG_MARKED_IN_QUERY) ? TUNE_FLAG_MARKED : 0);
}

// Gives a request or a listing record the texts that go with a value.
template <typename Answer>
void AddValueTexts(const OcAttributes& field, Answer& answer) {
  if (field.Has(TUNE_OC_FLAG_VOLTS)) answer.Unit = u"V";
  if (field.Has(TUNE_OC_FLAG_GIGAHERTZ)) answer.Unit = u"GHz";
  if (field.Has(TUNE_OC_FLAG_MEGAHERTZ)) answer.Unit = u"MHz";
  if (field.Has(TUNE_OC_FLAG_VOLTS | TUNE_OC_FLAG_GIGAHERTZ | TUNE_OC_FLAG_MEGAHERTZ)) answer.Flags |= TUNE_FLAG_UNIT;
  if (field.Has(TUNE_OC_FLAG_PLUS_SIGN)) {
    answer.Text = u"+";
    answer.Flags |= TUNE_FLAG_TEXT;
  }
}

void TuneOcIndexToValue(TuneDriver& driver, const OcField& field, const OcAttributes& attributes,
                        TUNE_QUERY_REQUEST& request) {
  OcStore& oc = driver.Oc;
  if (attributes.Has(TUNE_OC_FLAG_AUTO) && request.Index == 0) {
    request.Flags |= TUNE_FLAG_NAMED;
    request.Text = attributes.Has(TUNE_OC_FLAG_AUTO_IS_DISABLED) ? kDisabledText : kAutoText;
    TuneOcNotePending(oc, field, attributes, request);
    return;
  }
  request.Value = SnapToGrid(attributes, request.Index, oc.LastMemorySpeed);
  if (attributes.Has(TUNE_OC_FLAG_SPEED_GRID)) oc.LastMemorySpeed = static_cast<uint16_t>(request.Value);
  request.Scale = attributes.Format.Scale;
  request.Divisor = attributes.Format.Divisor;
  request.Digits = attributes.Format.Digits();
  request.Flags = TUNE_FLAG_ATTRIBUTES | StyleFlags(attributes);
  AddValueTexts(attributes, request);
  TuneOcNotePending(oc, field, attributes, request);
  if (attributes.Has(TUNE_OC_FLAG_COMPUTED)) request.Value = Readout(driver, field).value_or(+request.Value);
}

uint32_t TuneOcValueToIndex(const OcAttributes& field, uint32_t value) {
  return field.Has(TUNE_OC_FLAG_AUTO) && value == 0 ? 0 : SnapToGrid(field, value);
}

// One step up from "Auto" is the lowest value.
uint32_t Validate(const OcAttributes& field, uint32_t index) {
  if (IsInRange(field, index)) return index;
  if (field.Has(TUNE_OC_FLAG_AUTO)) return index == field.Step ? field.Min : 0;
  return field.Default;
}

bool NamesAutomatic(const OcAttributes& field, std::u16string_view text) {
  return field.Has(TUNE_OC_FLAG_AUTO) && (text == kAutoText || text == kDisabledText);
}

void AppendRecord(TUNE_QUERY_REQUEST& listing, const OcField& field, const OcAttributes& attributes) {
  TUNE_ITEM_RECORD& record = listing.Records[listing.Count++];
  record.QuestionId = field.QuestionId;
  record.ValueMask = 1;
  record.Default = attributes.DefinitionValue;
  record.Scale = attributes.Format.Scale;
  record.Divisor = attributes.Format.Divisor;
  record.Digits = attributes.Format.Digits();
  record.Format = kValueItemFormat;
  record.Flags = TUNE_FLAG_ATTRIBUTES;
  if (attributes.Has(TUNE_OC_FLAG_TWO_DEFAULTS)) {
    record.ValueMask = 3;
    record.Default = attributes.DefinitionValue & 0xFFFF;
    record.SecondDefault = attributes.DefinitionValue >> 16;
  }

  if (attributes.DefinitionValue != 0) {
    AddValueTexts(attributes, record);
    record.Flags |= FractionFlag(attributes) | (attributes.Has(TUNE_OC_FLAG_MARKED_IN_LISTING) ? TUNE_FLAG_MARKED : 0);
  } else if (attributes.Has(TUNE_OC_FLAG_PLUS_SIGN)) {
    record.Text = u"+";
    record.Flags |= TUNE_FLAG_TEXT;
  } else {
    record.Text = u"-";
    record.Flags |= TUNE_FLAG_NAMED;
  }
}

}  // namespace

Result<OcAttributes> TuneOcSelectForQuery(OcStore& oc, const OcField& field) {
  if (field.IsSelection()) return Fail(EFI_UNSUPPORTED);
  OcAttributes attributes = VisitRecords(oc, field, [](auto& definition, const auto&) {
    if ((definition.Flags & TUNE_OC_FLAG_AUTO) != 0) definition.Flags |= TUNE_OC_FLAG_STARTS_AT_ZERO;
    return OcAttributes{.Flags = definition.Flags,
                        .Min = definition.Min,
                        .Max = definition.Max,
                        .Step = definition.Step,
                        .Default = UnsetValue(definition),
                        .DefinitionValue = definition.Value,
                        .Format = {definition.Scale, definition.Scale}};
  });
  if (attributes.Has(TUNE_OC_FLAG_FIXED_RANGE)) {
    attributes.Min = 0;
    attributes.Max = 0xFE;
    attributes.Default = attributes.DefinitionValue = 0xAA;
  }
  if (attributes.Has(TUNE_OC_FLAG_GIGAHERTZ)) attributes.Format.Divisor = std::min(attributes.Format.Scale, 100U);
  return attributes;
}

std::optional<uint32_t> TuneOcFindItem(TuneDriver&, uint32_t key) {
  const Result<const OcField*> field = TuneOcLookupField(key);
  return field ? std::optional<uint32_t>((*field)->Block) : std::nullopt;
}

EFI_STATUS TuneOcQuery(TuneDriver& driver, uint32_t, TUNE_QUERY_REQUEST& request) {
  const OcField& field = *TRY(TuneOcSelectField(driver.Oc, request.Key));
  const OcAttributes attributes = TRY(TuneOcSelectForQuery(driver.Oc, field));
  switch (request.Code) {
    case TUNE_QUERY_MINIMUM: request.Index = attributes.Has(TUNE_OC_FLAG_STARTS_AT_ZERO) ? 0 : attributes.Min; break;
    case TUNE_QUERY_MAXIMUM: request.Index = attributes.Max; break;
    case TUNE_QUERY_STEP: request.Index = attributes.Step; break;
    case TUNE_QUERY_DEFAULT: request.Index = attributes.Default; break;
    case TUNE_QUERY_ATTRIBUTES:
      request.Flags = TUNE_FLAG_ATTRIBUTES | StyleFlags(attributes) | FractionFlag(attributes);
      request.Scale = attributes.Format.Scale;
      request.Digits = attributes.Format.Digits();
      request.Kind = TUNE_ITEM_KIND_OC_DATA;
      break;
    case TUNE_QUERY_VALIDATE: request.Index = Validate(attributes, request.Index); break;
    case TUNE_QUERY_INDEX_TO_VALUE: TuneOcIndexToValue(driver, field, attributes, request); break;
    case TUNE_QUERY_VALUE_TO_INDEX: request.Index = TuneOcValueToIndex(attributes, request.Value); break;
    case TUNE_QUERY_TEXT_TO_INDEX:
      if (!NamesAutomatic(attributes, TextView(request.InputText))) return EFI_UNSUPPORTED;
      request.Index = 0;
      break;
    default: break;
  }
  request.Flags |= TUNE_FLAG_ANSWERED;
  return EFI_SUCCESS;
}

// The defaults change only with the profile.
EFI_STATUS TuneOcListItems(TuneDriver& driver, TUNE_QUERY_REQUEST& listing) {
  const bool changesOnly = (listing.Flags & TUNE_FLAG_LISTING_CLASSES) == TUNE_FLAG_LISTED_ON_CHANGE;
  if (changesOnly && !driver.Oc.SelectionChanged) return EFI_SUCCESS;
  for (const OcField& field : TUNE_OC_FIELD_MAP) {
    if (const Result<OcAttributes> attributes = TuneOcSelectForQuery(driver.Oc, field)) {
      AppendRecord(listing, field, *attributes);
    }
  }
  return EFI_SUCCESS;
}
