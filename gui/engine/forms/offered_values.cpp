#include "gui/engine/forms/offered_values.h"

#include <algorithm>

#include "gui/engine/forms/form_model.h"

namespace {

bool MarksDefaults() { return EngineQuery(ENGINE_QUERY_MARK_DEFAULTS) != 0; }

bool HasLookupMode(uint32_t bits) { return (gEngine.Utilities->GetLookupMode() & bits) == bits; }

}  // namespace

EFI_STATUS LoadNumericValue(ENGINE_CONTROL_OBJECT* control) {
  const ENGINE_CONTROL_UTILITIES& utilities = *gEngine.Utilities;
  const ENGINE_CONTROL_RECORD& record = control->Record;
  const size_t width = std::min<size_t>(record.ValueWidth, sizeof(uint64_t));
  const size_t offset = utilities.GetValueOffset(record.Opcode);

  utilities.PrepareLookup(&record);
  uint64_t value = 0;
  RETURN_IF_ERROR(utilities.ReadValue(record.StoreIndex, offset, width, &value));
  if (width != 0 && utilities.NeedsConversion(&record))
    value = utilities.ConvertValue(&record, utilities.Inspect(&record, ENGINE_INSPECT_RAW_VALUE, offset, width));
  control->Numeric.Current = std::min(std::max(value, control->Numeric.Minimum), control->Numeric.Maximum);
  return EFI_SUCCESS;
}

bool IsDefaultMarkShown(bool wanted) {
  if (gEngine.Variant || !MarksDefaults()) return wanted;
  return wanted && HasLookupMode(ENGINE_LOOKUP_ACTIVE);
}

int64_t DefaultOptionPosition(ENGINE_CONTROL_OBJECT* control, uint64_t position, SearchDirection direction,
                              uint64_t argument) {
  if (!MarksDefaults()) return -1;
  const ENGINE_CONTROL_UTILITIES& utilities = *gEngine.Utilities;
  utilities.PrepareLookup(&control->Record);
  const auto find =
      HasLookupMode(ENGINE_LOOKUP_TRANSLATED) ? utilities.FindTranslatedDefaultPosition : utilities.FindDefaultPosition;
  return find(control, position, std::to_underlying(direction), argument);
}

bool SnapToDefaultOption(ENGINE_CONTROL_OBJECT* control, uint64_t* position) {
  if (!MarksDefaults()) return true;
  const int64_t found = DefaultOptionPosition(control, *position, SearchDirection::Upwards, 0);
  if (std::cmp_less(found, *position)) return false;
  *position = static_cast<uint64_t>(found);
  return true;
}

OfferedValue DescribeValue(ENGINE_CONTROL_OBJECT* control, uint64_t value) {
  OfferedValue offered = {.Value = value, .Meaning = value, .Marked = false};
  gEngine.Utilities->SelectValue(control, value);
  if (control->Record.Type != ENGINE_CONTROL_NUMERIC || !MarksDefaults()) return offered;

  uint64_t translated = value;
  GetControlCurrentValue(control, &translated, &offered.Marked);
  if (HasLookupMode(ENGINE_LOOKUP_PAIRED | ENGINE_LOOKUP_PACKED)) offered.Meaning = translated;
  return offered;
}
