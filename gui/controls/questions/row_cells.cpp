#include "gui/controls/questions/row_cells.h"

#include "gui/engine/forms/engine_model.h"
#include "lib/strings.h"

constinit uint32_t ROW_LAYOUT_STANDARD[11] = {1, 3, 60, 79, 88, 97, 106, 115, 124, 133, 116};

namespace {

constexpr size_t kMaxCellLength = kRowCellSize - 2;

}  // namespace

void PageRowSetCellText(int32_t index, QUESTION_ROW_STATE* cells, const char16_t* text, uint32_t flags) {
  if (index < 0 || index >= cells->CellCount || index >= kRowMaxCells) return;
  if (text == nullptr || cells->Texts == nullptr) return;

  if (std::exchange(cells->Flags[index], flags) != flags) cells->Changed = true;
  const std::u16string_view wanted = BoundedView(text, kMaxCellLength);
  if (wanted == TextView(cells->Texts[index])) return;
  StrCopy(cells->Texts[index], wanted);
  cells->Changed = true;
}

void GuiSetCellFromEngineString(int32_t index, QUESTION_ROW_STATE* cells, EFI_HII_HANDLE handle, uint16_t stringId,
                                uint32_t flags) {
  const PoolPtr<char16_t> fetched = FormFetchString(handle, stringId);
  if (!fetched) return;
  const char16_t* text = fetched.Get();
  if ((flags & ROW_CELL_SPLIT) != 0) {
    const size_t separator = TextView(text).find(kEngineColumnSeparator);
    const bool found = separator != std::u16string_view::npos;
    if (found) fetched.Get()[separator] = 0;
    if ((flags & ROW_CELL_SPLIT_AFTER) != 0) text = found ? text + separator + 1 : u"";
  }
  PageRowSetCellText(index, cells, text, flags);
}
