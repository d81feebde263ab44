// Converts between a voltage item's option indexes, values and names.
#include <algorithm>

#include "tuning/driver.h"
#include "tuning/guard/boot_failure.h"
#include "tuning/voltage/voltage.h"

namespace {

// A stored item as the setup forms see it.
struct Summary {
  const TUNE_VOLTAGE_ITEM* Item;
  const TUNE_STORAGE_DESCRIPTOR* Storage;
  ValueMap Map;
  IndexSpace Indexes;
  uint32_t Divisor;

  bool InVolts() const { return (Storage->Flags & TUNE_FLAG_FRACTION) != 0; }
  uint32_t ValueAt(uint32_t index) const { return Map.ValueAt(index - Indexes.FirstValue()); }
};

// Enough decimals to tell neighbouring values apart, and at least millivolts for anything below 10 V.
uint32_t DisplayDivisor(const ValueMap& map, uint32_t flags) {
  constexpr uint32_t kTenths = 10;
  constexpr uint32_t kThousandths = 1000;
  if ((flags & TUNE_FLAG_FRACTION) == 0) return kTenths;

  uint32_t grain = 1;
  for (uint32_t step = map.SmallestStep(); step % 10 == 0; step /= 10) grain *= 10;
  const uint32_t divisor = grain < TUNE_VALUE_PER_VOLT ? TUNE_VALUE_PER_VOLT / grain : kTenths;

  const uint32_t first = map.ValueAt(0);
  const uint32_t zero = (flags & TUNE_FLAG_SIGNED) != 0 ? TUNE_VALUE_ZERO_OFFSET : 0;
  const uint32_t magnitude = std::max(first, zero) - std::min(first, zero);
  return magnitude < 10 * TUNE_VALUE_PER_VOLT ? std::max(divisor, kThousandths) : divisor;
}

Result<Summary> TuneVoltageBuildSummary(TuneDriver& driver, TUNE_VOLTAGE_ID id) {
  const VoltageSelection selection = TRY(TuneVoltageSelectItem(driver, id));
  const auto& storage = selection.Item->Storage;
  if (!selection.HasMap() || !storage) return Fail(EFI_UNSUPPORTED);

  const ValueMap map = selection.Map();
  const IndexSpace indexes{.HasAuto = true,
                           .SecondEntry = (storage->Flags & TUNE_FLAG_NO_NORMAL) != 0 ? nullptr : u"Normal",
                           .ValueCount = map.Count(),
                           .Default = SETUP_VOLTAGE_AUTO};
  return Summary{selection.Item, &*storage, map, indexes, DisplayDivisor(map, storage->Flags)};
}

void TuneVoltageIndexToValue(const Summary& summary, TUNE_QUERY_REQUEST& request) {
  const char16_t* name = summary.Indexes.NameAt(request.Index);
  if (name == nullptr) {
    const uint32_t index = std::min(+request.Index, summary.Indexes.Maximum());
    AnswerValue(request, summary.ValueAt(index), *summary.Storage, {TUNE_VALUE_PER_VOLT, summary.Divisor});
    const uint32_t position = index - summary.Indexes.FirstValue();
    if (position >= summary.Item->Names.size()) return;
    name = summary.Item->Names[position];
  }
  request.Text = name;
  request.Flags = TUNE_FLAG_NAMED;
}

uint32_t IndexOfValue(const Summary& summary, uint32_t value) {
  const uint32_t position = summary.Map.LowerBound(value);
  if (value == 0 || position == summary.Indexes.ValueCount) return summary.Indexes.Default;
  return summary.Indexes.FirstValue() + position;
}

Result<uint32_t> TuneVoltageTextToIndex(const Summary& summary, const char16_t* text) {
  if (const auto index = summary.Indexes.IndexOfName(text)) return *index;
  for (uint32_t position = 0; text != nullptr && position < summary.Item->Names.size(); ++position) {
    if (summary.Item->Names[position][0] == text[0]) return summary.Indexes.FirstValue() + position;
  }
  return Fail(EFI_UNSUPPORTED);
}

}  // namespace

Result<uint32_t> TuneVoltageReadStored(TuneDriver& driver, TUNE_VOLTAGE_ID id) {
  const Result<Summary> summary = TuneVoltageBuildSummary(driver, id);
  if (!summary || driver.SetupData == nullptr) return TUNE_VALUE_AUTO;
  const std::optional<uint32_t> stored = ReadSetupField(*driver.SetupData, summary->Storage->Field);
  if (!stored) return Fail(EFI_UNSUPPORTED);

  const uint32_t index = summary->Indexes.Validate(*stored);
  if (index == SETUP_VOLTAGE_AUTO) return TUNE_VALUE_AUTO;
  if (index < summary->Indexes.FirstValue()) return TUNE_VALUE_NORMAL;
  return TuneGuardAllowsSetting(driver) ? summary->ValueAt(index) : TUNE_VALUE_AUTO;
}

Result<uint32_t> TuneVoltageValueToIndex(TuneDriver& driver, TUNE_VOLTAGE_ID id, uint32_t value) {
  return IndexOfValue(TRY(TuneVoltageBuildSummary(driver, id)), value);
}

std::optional<uint32_t> TuneVoltageFindItem(TuneDriver& driver, uint32_t key) {
  for (const TUNE_VOLTAGE_ITEM& item : driver.Voltages.Board->Items) {
    if (item.Storage && item.Storage->Field.Key == key && TuneVoltageSelectItem(driver, item.Id)) return item.Id;
  }
  return std::nullopt;
}

EFI_STATUS TuneVoltageQuery(TuneDriver& driver, uint32_t item, TUNE_QUERY_REQUEST& request) {
  const Summary summary = TRY(TuneVoltageBuildSummary(driver, static_cast<TUNE_VOLTAGE_ID>(item)));
  driver.Voltages.LastQueried = summary.Item->Id;
  switch (request.Code) {
    case TUNE_QUERY_ATTRIBUTES:
      AnswerAttributes(request, *summary.Storage, {summary.InVolts() ? TUNE_VALUE_PER_VOLT : 1, summary.Divisor},
                       TUNE_ITEM_KIND_VOLTAGE);
      break;
    case TUNE_QUERY_INDEX_TO_VALUE: TuneVoltageIndexToValue(summary, request); break;
    case TUNE_QUERY_VALUE_TO_INDEX: request.Index = IndexOfValue(summary, request.Value); break;
    case TUNE_QUERY_TEXT_TO_INDEX: request.Index = TRY(TuneVoltageTextToIndex(summary, request.InputText)); break;
    default:
      if (!AnswerRangeQuery(request, summary.Indexes)) return EFI_UNSUPPORTED;
  }
  request.Flags |= TUNE_FLAG_ANSWERED;
  return EFI_SUCCESS;
}

EFI_STATUS TuneVoltageListItems(TuneDriver& driver, TUNE_QUERY_REQUEST& listing) {
  for (const TUNE_VOLTAGE_ITEM& item : driver.Voltages.Board->Items) {
    const Result<Summary> summary = TuneVoltageBuildSummary(driver, item.Id);
    if (!summary || !IsListed(listing, *summary->Storage)) continue;
    if (const Result<uint32_t> defaultValue = TuneVoltageDefault(driver, item.Id)) {
      AppendItemRecord(listing, *summary->Storage, *defaultValue, {TUNE_VALUE_PER_VOLT, summary->Divisor});
    }
  }
  return EFI_SUCCESS;
}
