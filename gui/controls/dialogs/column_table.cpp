#include "gui/controls/dialogs/column_table.h"

#include <algorithm>

#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/util/strings.h"

namespace {

constexpr int32_t kColumnGap = 8;
constexpr int32_t kRowGap = 4;

bool IsFiller(const char16_t* cell) { return cell[0] == 0 || cell[0] == u' '; }

}  // namespace

void MESSAGE_BOX_COLUMN_TABLE::BuildColumnTextPanel(char16_t* text, const GUI_TEXT_STYLE& font) {
  char16_t* lines[kMaxRows];
  int32_t widths[kMaxColumns] = {};
  rowCount_ = UtilStrSplit(text, u'\n', lines, kMaxRows);
  for (size_t line = 0; line < rowCount_; ++line) {
    Row& row = rows_[line];
    row.Count = UtilStrSplit(lines[line], kHelpMark, row.Cells, kMaxColumns);
    if (row.Count > 0 && IsFiller(row.Cells[row.Count - 1])) --row.Count;
    for (size_t column = 0; column < row.Count; ++column) {
      GUI_SIZE size{};
      GfxMeasureText(row.Cells[column], &font, &size);
      widths[column] = std::max(widths[column], size.Width + GfxScaleX(kColumnGap));
      rowHeight_ = std::max(rowHeight_, size.Height + GfxScaleY(kRowGap));
    }
  }
  for (size_t column = 0; column < kMaxColumns; ++column) columnX_[column + 1] = columnX_[column] + widths[column];
}

void MESSAGE_BOX_COLUMN_TABLE::Paint(GUI_PAINT_CONTEXT& context, GUI_POINT origin) const {
  for (const Row& row : std::span(rows_, rowCount_)) {
    for (size_t column = 0; column < row.Count; ++column) {
      WndDrawText(&context, origin.X + columnX_[column], origin.Y, row.Cells[column]);
    }
    origin.Y += rowHeight_;
  }
}
