#include "gui/controls/questions/text_lines.h"

#include "gui/controls/questions/row_cells.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/engine_model.h"
#include "lib/strings.h"

namespace {

struct MemoShape {
  char16_t Separator = 0;
  std::span<const uint32_t> Stops = {};
  uint32_t ColumnsPerLine = 1;

  constexpr uint32_t Columns() const { return Stops.empty() ? 0 : Stops.size() - 1; }
};

constexpr uint32_t kTwoColumns[] = {3, 31, 116};
constexpr uint32_t kThreeColumns[] = {3, 31, 116, kRowEdgeStop};
constexpr uint32_t kFourColumns[] = {3, 31, 59, 87, 116};
constexpr uint32_t kSixColumns[] = {3, 31, 51, 71, 91, 116, kRowEdgeStop};
constexpr uint32_t kNineColumns[] = {3, 31, 41, 51, 61, 71, 81, 91, 101, 116};

MemoShape ShapeOf(const ENGINE_CONTROL_RECORD& record, uint16_t textId) {
  const ENGINE_PAGE_OBJECT* page = FormPageObject(record.PageIndex);
  if (page == nullptr) return {};
  const uint16_t formId = page->Record.FormId;
  if (formId == EngineQuery(ENGINE_QUERY_ROW_LAYOUT_KEY, record.PageIndex))
    return {.Separator = kEngineColumnSeparator, .Stops = kSixColumns, .ColumnsPerLine = 4};

  const uint64_t key = uint64_t{textId} << 16 | formId;
  if (static_cast<int64_t>(EngineCheck(ENGINE_CHECK_ROW_LINES, key)) >= 0)
    return {.Separator = u'\n', .Stops = kThreeColumns};

  const auto table = static_cast<int64_t>(EngineCheck(ENGINE_CHECK_ROW_LINES_ALT, key));
  if (table < 0) return {};
  if (table == 0) return {.Separator = kEngineColumnSeparator, .Stops = kTwoColumns};
  if (table == 1) return {.Separator = kEngineColumnSeparator, .Stops = kFourColumns};
  return {.Separator = kEngineColumnSeparator, .Stops = kNineColumns};
}

size_t CountParts(std::u16string_view text, char16_t separator) {
  size_t parts = 0;
  char16_t previous = separator;
  for (const char16_t character : text) {
    if (character != separator && previous == separator) ++parts;
    previous = character;
  }
  return parts;
}

// The first part is a heading beside the first line; the others fill the lines.
uint32_t CountLines(size_t parts, const MemoShape& shape) {
  if (parts < 2 || IsSingleTableRow(shape.Separator, shape.ColumnsPerLine)) return 1;
  return (parts + shape.ColumnsPerLine - 2) / shape.ColumnsPerLine;
}

}  // namespace

size_t GetControlTextLines(ENGINE_CONTROL_OBJECT* control, char16_t** text, char16_t* separator,
                           const uint32_t** layout, uint32_t* columnCount, uint32_t* lineCount,
                           uint32_t* columnsPerLine) {
  const ENGINE_CONTROL_RECORD& record = control->Record;
  const uint16_t textId = gEngine.Utilities->GetMemoPromptId(record.Opcode);
  const MemoShape shape = ShapeOf(record, textId);
  PoolPtr<char16_t> fetched = FormFetchString(record.Handle, textId);
  const size_t parts = CountParts(TextView(fetched.Get()), shape.Separator);

  if (text != nullptr) *text = fetched.Release();
  if (separator != nullptr) *separator = shape.Separator;
  if (layout != nullptr) *layout = shape.Stops.data();
  if (columnCount != nullptr) *columnCount = shape.Columns();
  if (lineCount != nullptr) *lineCount = CountLines(parts, shape);
  if (columnsPerLine != nullptr) *columnsPerLine = shape.ColumnsPerLine;
  return parts;
}
