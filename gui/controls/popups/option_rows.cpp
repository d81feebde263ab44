#include "gui/controls/popups/option_rows.h"

#include "gui/engine/forms/form_model.h"
#include "gui/engine/forms/offered_values.h"
#include "lib/strings.h"
#include "record/gui_status.h"

namespace {

constexpr uint64_t kMaxNumericRows = 65535;
constexpr size_t kMaxOptionLength = 62;

Result<OptionRows> OptionPopupLoadOptions(const ENGINE_CONTROL_RECORD& record) {
  uint64_t stored = 0;
  if (const EFI_STATUS status = FormReadStoredValue(record, &stored); status != GUI_STATUS_DONE)
    RETURN_IF_ERROR(status);
  const EngineOptions options(record);
  RETURN_IF_ERROR(options.Status());
  const auto records = TRY(PoolArray<ENGINE_OPTION_RECORD>::Allocate(options.Count()));
  const bool hasMarks = !IsError(gEngine.Utilities->GetOptionRecords(&record, records.data(), records.size()));

  OptionRows loaded = {.Rows = TRY(PoolArray<OPTION_POPUP_ROW>::Allocate(options.Count()))};
  for (uint16_t i = 0; i < options.Count(); ++i) {
    OPTION_POPUP_ROW& row = loaded.Rows[i];
    row.Value = options.Value(i);
    row.Marked = hasMarks && records[i].Marked != 0;
    StrCopy({row.Text, kMaxOptionLength + 1}, TextView(FormFetchString(options.Handle(), options.StringId(i)).Get()));
    if (row.Value == stored) loaded.Current = i;
  }
  return loaded;
}

Result<OptionRows> OptionPopupBuildRows(ENGINE_CONTROL_OBJECT* control) {
  const ENGINE_NUMERIC_STATE& range = control->Numeric;
  if (range.Step == 0 || range.Maximum < range.Minimum) return Fail(EFI_INVALID_PARAMETER);
  const uint64_t steps = (range.Maximum - range.Minimum) / range.Step;
  if (steps >= kMaxNumericRows) return Fail(GUI_STATUS_OUT_OF_RANGE);
  // The object's value is only as fresh as the last row that showed it.
  RETURN_IF_ERROR(LoadNumericValue(control));
  const uint64_t present = DescribeValue(control, range.Current).Meaning;

  // One more than the steps, and another for a maximum that lies between two of them.
  auto room = TRY(PoolArray<OPTION_POPUP_ROW>::Allocate(steps + 2));
  int32_t count = 0;
  int32_t current = 0;
  ForEachOfferedValue(control, range.Minimum, room.size(), [&](const OfferedValue& offered) {
    if (offered.Meaning == present) current = count;
    room[count++] = {.Value = offered.Value, .Text = {}, .Marked = offered.Marked};
  });
  return OptionRows{.Rows = {room.Release().data(), static_cast<size_t>(count)}, .Current = current};
}

Result<OptionRows> LoadByType(ENGINE_CONTROL_OBJECT* control) {
  switch (control->Record.Type) {
    case ENGINE_CONTROL_ONE_OF:
    case ENGINE_CONTROL_CHECK_BOX: return OptionPopupLoadOptions(control->Record);
    case ENGINE_CONTROL_NUMERIC: return OptionPopupBuildRows(control);
    default: return Fail(EFI_UNSUPPORTED);
  }
}

}  // namespace

Result<OptionRows> LoadOptionRows(ENGINE_CONTROL_OBJECT* control) {
  OptionRows loaded = TRY(LoadByType(control));
  if (loaded.Rows.empty()) return Fail(EFI_NOT_FOUND);
  return loaded;
}

void FormatOptionRow(ENGINE_CONTROL_OBJECT* control, OPTION_POPUP_ROW& row) {
  if (row.Text[0] != 0 || control->Record.Type != ENGINE_CONTROL_NUMERIC) return;
  char16_t text[kEngineValueTextSize];
  FormFormatValue(control, row.Value, text);
  StrCopy(row.Text, BoundedView(text, std::size(text)));
}
