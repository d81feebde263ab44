#include "platform/engine/forms/tuning_items.h"

#include "lib/strings.h"

namespace forms {
namespace {

Result<TUNE_QUERY_REQUEST> Ask(const Item& item, TUNE_QUERY_CODE code, uint32_t index = 0) {
  const auto* query = TRY(Tuning<TUNE_QUERY_INTERFACE>());
  TUNE_QUERY_REQUEST request{};
  request.Key = item.Storage.Offset;
  request.Code = code;
  request.Index = index;
  RETURN_IF_ERROR(query->Item(query->Context, &request));
  return request;
}

// The minimum that the driver reports is that of "Auto". One step up from it, validated, is the first real value.
Result<Limits> AskLimits(const Item& item) {
  const uint32_t step = TRY(Ask(item, TUNE_QUERY_STEP)).Index;
  return Limits{TRY(Ask(item, TUNE_QUERY_VALIDATE, step)).Index, TRY(Ask(item, TUNE_QUERY_MAXIMUM)).Index, step};
}

bool IsNamed(const TUNE_QUERY_REQUEST& answer) { return (answer.Flags & TUNE_FLAG_NAMED) == TUNE_FLAG_NAMED; }

}  // namespace

Limits TuningLimits(const Item& item) { return AskLimits(item).ValueOr({0, 0, 1}); }

void FormatTuningIndex(const FormContext& /*context*/, const Item& item, uint64_t index, std::span<char16_t> out) {
  const auto answer = Ask(item, TUNE_QUERY_INDEX_TO_VALUE, index);
  if (answer && !IsNamed(*answer)) return PrintVoltage(out, answer->Value);
  StrCopy(out, answer ? TextView(answer->Text) : u"Auto");
}

// A minus sign cannot be typed, so names and negative offsets count as 0 and are reached by stepping.
uint32_t MillivoltsOfIndex(const FormContext& /*context*/, const Item& item, uint64_t index) {
  const auto answer = Ask(item, TUNE_QUERY_INDEX_TO_VALUE, index);
  if (!answer || IsNamed(*answer)) return 0;
  const uint32_t zero = (answer->Flags & TUNE_FLAG_SIGNED) != 0 ? TUNE_VALUE_ZERO_OFFSET : 0;
  return answer->Value > zero ? (answer->Value - zero) / (TUNE_VALUE_PER_VOLT / 1000) : 0;
}

}  // namespace forms
