// Converts between a clock item's option indexes and frequencies, and reads its stored setting.
#include <algorithm>

#include "tuning/clock/clock.h"
#include "tuning/driver.h"
#include "tuning/guard/boot_failure.h"

namespace {

// The number of values below the given one.
uint32_t PositionOf(const ClockSelection& selection, uint64_t value) {
  uint32_t position = 0;
  for (const ClockSegment& segment : selection.Segments()) {
    if (value <= segment.Start) break;
    position +=
        static_cast<uint32_t>(std::min<uint64_t>((value - segment.Start - 1) / segment.Step + 1, segment.Count()));
  }
  return position;
}

// A position beyond the range stands for the last value.
uint32_t ValueAt(const ClockSelection& selection, uint32_t position) {
  uint32_t value = selection.Variant->Default;
  for (const ClockSegment& segment : selection.Segments()) {
    if (position < segment.Count()) return segment.Start + position * segment.Step;
    if (segment.Count() != 0) value = segment.Start + (segment.Count() - 1) * segment.Step;
    position -= segment.Count();
  }
  return value;
}

IndexSpace TuneClockBuildSummary(const ClockSelection& selection) {
  const TUNE_CLOCK_VARIANT& variant = *selection.Variant;
  const uint32_t defaultPosition = PositionOf(selection, variant.Default);
  const uint32_t count = PositionOf(selection, UINT64_MAX);
  const bool hasAuto = variant.Leading != LeadingEntries::kNone;
  const bool holdsDefault = defaultPosition < count && ValueAt(selection, defaultPosition) == variant.Default;
  return {.HasAuto = hasAuto,
          .SecondEntry = variant.Leading == LeadingEntries::kAutoAndManual ? u"Manual" : nullptr,
          .ValueCount = std::max(count, 1U),
          .Default = hasAuto || !holdsDefault ? 0 : defaultPosition};
}

DisplayFormat FormatOf(const TUNE_CLOCK_VARIANT& variant) {
  return variant.ShownAsRatio ? DisplayFormat{variant.Scale * 100, 100} : DisplayFormat{variant.Scale, variant.Scale};
}

uint32_t ClockByRatio(const TUNE_CLOCK_WORDS& words) {
  return words.RatioDiv != 0 ? static_cast<uint32_t>(uint64_t{words.RatioB} * words.RatioA / words.RatioDiv) : 0;
}

// Every other clock runs with the base clock, unless that is set to "Manual".
uint32_t FollowBaseClock(const ClockState& clocks, TUNE_CLOCK_ID id, uint32_t ownValue) {
  if (clocks.BclkSetting == TUNE_CLOCK_AUTO) return clocks.BclkAuto;
  if (clocks.BclkSetting != TUNE_CLOCK_MANUAL) return clocks.BclkSetting;
  return id == TUNE_CLOCK_READOUT ? ClockByRatio(clocks.Words) : ownValue;
}

void TuneClockRecordValue(ClockState& clocks, TUNE_CLOCK_ID id, uint32_t value) {
  if (id == TUNE_CLOCK_BASE) {
    clocks.BclkSetting = value;
    TuneClockEffective(clocks);
  } else if (id == TUNE_CLOCK_RATIO_A || id == TUNE_CLOCK_RATIO_B) {
    if (id == TUNE_CLOCK_RATIO_A) clocks.Words.RatioA = value;
    if (id == TUNE_CLOCK_RATIO_B) clocks.Words.RatioB = value;
    clocks.Words.EffectiveClock = ClockByRatio(clocks.Words);
  }
}

// A named entry's value is its index.
uint32_t TuneClockIndexToValue(ClockState& clocks, const ClockSelection& selection, uint32_t index) {
  const IndexSpace indexes = TuneClockBuildSummary(selection);
  uint32_t value = indexes.HasAuto ? indexes.Validate(index) : index;
  if (value >= indexes.FirstValue()) {
    value = ValueAt(selection, value - indexes.FirstValue());
    if (selection.Id != TUNE_CLOCK_BASE) value = FollowBaseClock(clocks, selection.Id, value);
  }
  TuneClockRecordValue(clocks, selection.Id, value);
  return value;
}

void AnswerIndexToValue(ClockState& clocks, const ClockSelection& selection, TUNE_QUERY_REQUEST& request) {
  const IndexSpace indexes = TuneClockBuildSummary(selection);
  const uint32_t value = TuneClockIndexToValue(clocks, selection, request.Index);
  AnswerValue(request, value, selection.Variant->Storage, FormatOf(*selection.Variant));
  if (const char16_t* name = indexes.NameAt(indexes.Validate(request.Index))) {
    request.Text = name;
    request.Flags |= TUNE_FLAG_NAMED;
  }
}

// Converts an index of the base clock, which sets BclkSetting and EffectiveClock.
void TuneClockApplyDependency(TuneDriver& driver, uint32_t baseIndex) {
  if (const Result<ClockSelection*> base = TuneClockSelectItem(driver, TUNE_CLOCK_BASE)) {
    TuneClockIndexToValue(driver.Clocks, **base, baseIndex);
  }
}

// Sets the base clock as each dependency implies. False when one of them does not hold.
bool TuneClockApplyDependencies(TuneDriver& driver, const TUNE_CLOCK_VARIANT& variant, bool startFailed) {
  bool allHold = true;
  for (const ClockDependency& dependency : variant.Dependencies) {
    const uint32_t stored = ReadSetupField(*driver.SetupData, dependency.Field).value_or(0);
    const bool holds = !startFailed && (dependency.Needs == ClockDependency::kOne ? stored == 1 : stored != 0);
    TuneClockApplyDependency(driver, holds ? TUNE_CLOCK_MANUAL : stored);
    allHold &= holds;
  }
  return allHold;
}

uint32_t StoredValue(TuneDriver& driver, const ClockSelection& selection) {
  ClockState& clocks = driver.Clocks;
  const IndexSpace indexes = TuneClockBuildSummary(selection);
  const bool startFailed = LastStartFailed();
  const uint32_t stored = ReadSetupField(*driver.SetupData, selection.Variant->Storage.Field).value_or(0);
  if (indexes.HasAuto && stored != 0) driver.TuningActive = true;

  const uint32_t value =
      TuneClockIndexToValue(clocks, selection, startFailed ? indexes.Default : indexes.Validate(stored));
  const bool dependenciesHold = TuneClockApplyDependencies(driver, *selection.Variant, startFailed);
  if (startFailed) {
    TuneGuardCommit(&driver);
    return clocks.BclkAuto;
  }
  const bool hasFrequency = clocks.BclkSetting > TUNE_CLOCK_MANUAL;
  if (!dependenciesHold) return hasFrequency ? clocks.BclkSetting : clocks.BclkAuto;
  return value == TUNE_CLOCK_AUTO && !hasFrequency && clocks.BclkAuto != clocks.BclkDefault ? clocks.BclkAuto : value;
}

// Only the leading entries have names.
Result<uint32_t> TuneClockTextToIndex(const IndexSpace& indexes, const char16_t* text) {
  const std::optional<uint32_t> index = indexes.IndexOfName(text);
  if (!index) return Fail(EFI_UNSUPPORTED);
  return *index;
}

}  // namespace

Result<ClockSelection*> TuneClockSelectItem(TuneDriver& driver, TUNE_CLOCK_ID id) {
  ClockState& clocks = driver.Clocks;
  const auto item = std::ranges::find(clocks.Items, id, &TUNE_CLOCK_ITEM::Id);
  if (item == clocks.Items.end()) return Fail(EFI_UNSUPPORTED);
  ClockSelection& selection = clocks.Selections[id];
  if (selection.Variant != nullptr) return &selection;

  const auto variant = std::ranges::find_if(
      item->Variants, [&](const TUNE_CLOCK_VARIANT& v) { return v.Detect == nullptr || v.Detect(driver); });
  const auto binding = std::ranges::find_if(
      item->Bindings, [&](const TUNE_CLOCK_BINDING& b) { return b.Revision.Accepts(clocks.Revision); });
  if (variant == item->Variants.end() || binding == item->Bindings.end()) return Fail(EFI_UNSUPPORTED);
  selection = {.Id = id, .Variant = &*variant, .Binding = &*binding, .Range = {}};
  std::ranges::copy(variant->Segments, selection.Range.begin());
  return &selection;
}

Result<TUNE_CLOCK_REQUEST> TuneClockReadStored(TuneDriver& driver, TUNE_CLOCK_ID id) {
  RETURN_IF_ERROR(TuneReadSetupVariable(driver));
  const ClockSelection& selection = *TRY(TuneClockSelectItem(driver, id));
  return TUNE_CLOCK_REQUEST{id, StoredValue(driver, selection), selection.Variant->Scale, selection.Variant->Default};
}

uint32_t TuneClockValueToIndex(const ClockSelection& selection, uint32_t value) {
  const IndexSpace indexes = TuneClockBuildSummary(selection);
  if (value < indexes.FirstValue()) return value;
  return indexes.Validate(indexes.FirstValue() + PositionOf(selection, value));
}

void TuneClockEffective(ClockState& clocks) {
  const uint32_t clock = FollowBaseClock(clocks, TUNE_CLOCK_READOUT, 0);
  clocks.Words.EffectiveClock = clock != 0 ? clock : ClockByRatio(clocks.Words);
}

std::optional<uint32_t> TuneClockFindItem(TuneDriver& driver, uint32_t key) {
  for (const TUNE_CLOCK_ITEM& item : driver.Clocks.Items) {
    const Result<ClockSelection*> selection = TuneClockSelectItem(driver, item.Id);
    if (selection && (*selection)->Variant->Storage.Field.Key == key) return item.Id;
  }
  return std::nullopt;
}

EFI_STATUS TuneClockQuery(TuneDriver& driver, uint32_t item, TUNE_QUERY_REQUEST& request) {
  const ClockSelection& selection = *TRY(TuneClockSelectItem(driver, static_cast<TUNE_CLOCK_ID>(item)));
  const IndexSpace indexes = TuneClockBuildSummary(selection);
  switch (request.Code) {
    case TUNE_QUERY_ATTRIBUTES:
      AnswerAttributes(request, selection.Variant->Storage, FormatOf(*selection.Variant), TUNE_ITEM_KIND_CLOCK);
      break;
    case TUNE_QUERY_INDEX_TO_VALUE: AnswerIndexToValue(driver.Clocks, selection, request); break;
    case TUNE_QUERY_VALUE_TO_INDEX: request.Index = TuneClockValueToIndex(selection, request.Value); break;
    case TUNE_QUERY_TEXT_TO_INDEX: request.Index = TRY(TuneClockTextToIndex(indexes, request.InputText)); break;
    default:
      if (!AnswerRangeQuery(request, indexes)) return EFI_UNSUPPORTED;
  }
  request.Flags |= TUNE_FLAG_ANSWERED;
  return EFI_SUCCESS;
}

EFI_STATUS TuneClockListItems(TuneDriver& driver, TUNE_QUERY_REQUEST& listing) {
  for (const TUNE_CLOCK_ITEM& item : driver.Clocks.Items) {
    const Result<ClockSelection*> selection = TuneClockSelectItem(driver, item.Id);
    if (!selection) continue;
    const TUNE_CLOCK_VARIANT& variant = *(*selection)->Variant;
    const uint32_t divisor = FormatOf(variant).Divisor;
    if (IsListed(listing, variant.Storage))
      AppendItemRecord(listing, variant.Storage, variant.Default, {divisor, divisor});
  }
  return EFI_SUCCESS;
}
