// Turning the controls of a page into row windows.
#include <algorithm>
#include <utility>

#include "gui/controls/list/scroll_bar.h"
#include "gui/controls/questions/row_cells.h"
#include "gui/controls/questions/text_lines.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/console/box_popup.h"
#include "gui/engine/forms/engine_model.h"
#include "gui/engine/util/scaling.h"
#include "gui/pages/page_view/page_list_window.h"
#include "gui/pages/page_view/question_row.h"

namespace {

constexpr uint32_t kAnimationInterval = 300;
constexpr int32_t kRowInset = 2;
constexpr uint16_t kEngineRowColumns = 80;

bool IsAnimated(const ENGINE_CONTROL_OBJECT* control) { return control->Attribute != 0; }

// The engine only tells by taking or refusing the focus.
bool CanTakeFocus(ENGINE_CONTROL_OBJECT* control) {
  const bool taken = control->Methods->SetFocus(control, true) == EFI_SUCCESS;
  control->Methods->SetFocus(control, false);
  return taken;
}

}  // namespace

void PageList::DestroyRows() {
  WndKillTimer(std::exchange(state_.AnimationTimer, 0));
  const std::span<GUI_WINDOW*> rows = Rows();
  state_.RowCount = 0;
  for (GUI_WINDOW* row : rows) WndDestroy(row);
  Invalidate();
}

void PageList::BuildPageRows(FOCUS_KEY wanted) {
  ConsoleCloseBoxPopup();
  if (const auto page = static_cast<uint32_t>(state_.ShownPage); page < FormPageCount()) {
    gEngine.Utilities->OpenPage(page);
  }
  DestroyRows();
  if (state_.Items != nullptr && state_.Table != nullptr) {
    for (uint32_t i = 0; i < state_.Items->ControlCount; ++i) AddRows(i, wanted);
    if (std::ranges::any_of(state_.Items->All(), IsAnimated)) {
      state_.AnimationTimer = WndSetTimer(&window_, kAnimationInterval);
    }
    if (state_.RowCount != 0) SettleSelection();
  }
  UpdateScrollBar();
}

void PageList::AddRows(uint32_t controlIndex, FOCUS_KEY wanted) {
  ENGINE_CONTROL_OBJECT* control = state_.Items->Controls[controlIndex];
  const ENGINE_CONTROL_RECORD& record = control->Record;
  control->Attribute = record.Type == ENGINE_CONTROL_ACTION && record.RefreshInterval != 0 ? 1 : 0;
  if ((record.Flags & ENGINE_RECORD_SHOWN) == 0) return;
  const ENGINE_CONDITION condition = gEngine.Utilities->GetCondition(&record);
  if (condition != ENGINE_CONDITION_NORMAL && condition != ENGINE_CONDITION_GRAYED) return;

  const int32_t x = GfxScaleX(kRowInset);
  const uint32_t lines = record.Type == ENGINE_CONTROL_MEMO ? MemoLineCount(control) : 1;
  for (uint32_t line = 0; line < lines && state_.RowCount < PAGE_LIST_STATE::kMaxRows; ++line) {
    const int32_t index = state_.RowCount;
    control->Methods->SetPosition(control, 0, static_cast<uint16_t>(index));
    control->Methods->SetSize(control, kEngineRowColumns, 1);
    GUI_WINDOW* row = WndCreate(QuestionRowId(controlIndex, line), &window_, x, index * state_.RowHeight,
                                Width() - 2 * x - state_.ScrollBarWidth, state_.RowHeight, nullptr,
                                CanTakeFocus(control) ? GUI_FLAG_FOCUSABLE : 0, GUI_CLASS_QUESTION_ROW,
                                CreateData(QUESTION_ROW_STATE{.Line = static_cast<int32_t>(line), .Control = control}));
    if (row == nullptr) return;
    state_.Table->Rows[state_.RowCount++] = row;

    if (condition == ENGINE_CONDITION_GRAYED) {
      WndEnable(row, false);
    } else if (Selection() < 0 || (wanted != 0 && ControlFocusKey(control) == wanted)) {
      Selection() = index;
    }
  }
}

// The selection and the view are remembered from a build that may have had other rows.
void PageList::SettleSelection() {
  ScrollTo(FirstVisible());
  if (Selection() < 0) return;
  const bool pastTheEnd = Selection() >= state_.RowCount;
  if (pastTheEnd) Selection() = state_.RowCount - 1;
  ScrollIntoView(Selection());
  const int32_t nearest = FindInteractiveRow(Selection(), pastTheEnd ? Direction::Backwards : Direction::Forwards);
  if (nearest != PAGE_LIST_STATE::kNone) Selection() = nearest;
}

void PageList::UpdateScrollBar() const {
  GUI_WINDOW* bar = ScrollBar();
  if (bar == nullptr) return;
  const bool needed = state_.RowCount > state_.RowsPerScreen;
  if (needed) CtlSetScrollBarState(bar, std::max(Selection(), 0), 0, state_.RowCount - 1, 1, state_.RowsPerScreen / 2);
  WndShow(bar, needed);
}

void PageList::Animate() const {
  if (state_.Items == nullptr || !WndIsVisible(&window_)) return;
  const ENGINE_ACTION_RECORD tick = {.Kind = ENGINE_ACTION_TIMER};
  bool changed = false;
  for (uint32_t i = 0; i < state_.Items->ControlCount; ++i) {
    ENGINE_CONTROL_OBJECT* control = state_.Items->Controls[i];
    if (IsAnimated(control) && control->Methods->Action(control, &tick) == EFI_SUCCESS) changed = true;
  }
  if (!changed) return;
  for (GUI_WINDOW* row : Rows()) {
    if (row->Has(GUI_FLAG_VISIBLE)) WndSendId(row, GUI_MSG_REFRESH);
  }
}
