// Moving the page list's selection and its view. The selection may rest on a row that cannot take the focus; the list
// itself then holds the focus.
#include <algorithm>

#include "gui/controls/questions/row_cells.h"
#include "gui/pages/advanced/loadline_chart.h"
#include "gui/pages/page_view/page_list_window.h"

namespace {

constexpr int32_t kNone = PAGE_LIST_STATE::kNone;

ENGINE_CONTROL_OBJECT* ControlOf(GUI_WINDOW& row) { return StateOf<QUESTION_ROW_STATE>(row).Control; }

}  // namespace

GUI_WINDOW* PageList::SelectedRow() const {
  return state_.RowCount != 0 && Selection() >= 0 && Selection() < state_.RowCount ? Rows()[Selection()] : nullptr;
}

GUI_RESULT PageList::QueryFocus(GUI_MESSAGE& message) {
  GUI_WINDOW* row = SelectedRow();
  const bool rowTakesIt = WndIsInteractive(row);
  window_.SetFlags(GUI_FLAG_FOCUSABLE, !rowTakesIt);
  message.Out = rowTakesIt ? row : &window_;
  if (row != nullptr) SaveKey(state_.ShownPage, rowTakesIt ? ControlFocusKey(ControlOf(*row)) : 0);
  return message.Answer();
}

void PageList::OnRowFocused(GUI_WINDOW* row) {
  const auto found = std::ranges::find(Rows(), row);
  if (found == Rows().end()) return;
  ENGINE_CONTROL_OBJECT* control = ControlOf(*row);
  if (control == nullptr) return;
  Selection() = static_cast<int32_t>(found - Rows().begin());
  SaveKey(state_.ShownPage, ControlFocusKey(control));
  UpdateScrollBar();
  WndPostMessage(window_.Parent, GUI_CMD_SET_HELP_TEXT, control->Record.HelpId, control->Record.Handle);
  UpdateLoadlineChart(control);
}

// The rows are moved without telling them: nothing in a row depends on where it is.
void PageList::ScrollTo(int32_t firstVisible) const {
  const int32_t first = std::clamp(firstVisible, 0, std::max(state_.RowCount - state_.RowsPerScreen, 0));
  state_.Items->FirstVisibleRow = static_cast<uint32_t>(first);
  int32_t line = -first;
  for (GUI_WINDOW* row : Rows()) {
    row->Rect = row->Rect.Offset(0, line * state_.RowHeight - row->Rect.Top);
    row->SetFlags(GUI_FLAG_VISIBLE, line >= 0 && line < state_.RowsPerScreen);
    ++line;
  }
  Invalidate();
}

void PageList::ScrollIntoView(int32_t index) const {
  if (index < FirstVisible()) {
    ScrollTo(index);
  } else if (index >= FirstVisible() + state_.RowsPerScreen) {
    ScrollTo(index - state_.RowsPerScreen + 1);
  }
}

// Only rows in view are interactive.
int32_t PageList::FindInteractiveRow(int32_t from, Direction direction) const {
  for (int32_t index = from; index >= 0 && index < state_.RowCount; index += static_cast<int32_t>(direction)) {
    if (WndIsInteractive(Rows()[index])) return index;
  }
  return kNone;
}

void PageList::Select(int32_t index) {
  Selection() = index;
  WndSetFocus(&window_);
  UpdateScrollBar();
}

void PageList::SelectRow(int32_t index) {
  if (index < 0 || index >= state_.RowCount || index == Selection()) return;
  ScrollIntoView(index);
  Select(index);
}

void PageList::SelectInteractiveRow(int32_t index, Direction direction) {
  if (state_.RowCount == 0) return;
  ScrollIntoView(index);
  const int32_t nearest = FindInteractiveRow(index, direction);
  Select(nearest != kNone ? nearest : index);
}

bool PageList::StepSelection(Direction direction) {
  if (state_.RowCount == 0) return !IsSearchResults();
  const bool up = direction == Direction::Backwards;
  const int32_t next = FindInteractiveRow(Selection() + static_cast<int32_t>(direction), direction);
  const int32_t outOfView = up ? FirstVisible() - 1 : FirstVisible() + state_.RowsPerScreen;
  if (next != kNone) {
    Select(next);
  } else if (outOfView >= 0 && outOfView < state_.RowCount) {
    ScrollIntoView(outOfView);
    Select(outOfView);
  } else if (up && IsSearchResults()) {
    return false;
  } else {
    const int32_t farEnd = up ? state_.RowCount - 1 : 0;
    ScrollIntoView(farEnd);
    const int32_t wrapped = FindInteractiveRow(farEnd, direction);
    Select(wrapped != kNone ? wrapped : FirstVisible());
  }
  return true;
}

void PageList::JumpPage(Direction direction) {
  const int32_t screen = state_.RowsPerScreen;
  const int32_t last = state_.RowCount - 1;
  if (state_.RowCount <= screen) return;
  const bool up = direction == Direction::Backwards;
  const bool reachesEnd = up ? FirstVisible() < screen : FirstVisible() + screen > last;
  const int32_t distance = reachesEnd ? state_.RowCount : screen;
  const int32_t target = std::clamp(Selection() + (up ? -distance : distance), 0, last);
  if (target != Selection()) SelectInteractiveRow(target, up ? Direction::Forwards : Direction::Backwards);
}
