// The page list's procedure, and how it keeps up with the engine.
#include "gui/pages/page_view/page_list.h"

#include <algorithm>
#include <utility>

#include "gui/controls/list/scroll_bar.h"
#include "gui/engine/binding/binding.h"
#include "gui/engine/forms/engine_model.h"
#include "gui/engine/util/memory.h"
#include "gui/engine/util/scaling.h"
#include "gui/pages/page_view/breadcrumbs.h"
#include "gui/pages/page_view/key_hint_bar.h"
#include "gui/pages/page_view/page_list_window.h"
#include "gui/pages/page_view/question_row.h"
#include "lib/bytes.h"
#include "record/theme_ids.h"

namespace {

void ClearEngineDrawBuffer() {
  if (auto* buffer = PointerAt<uint8_t>(EngineQuery(ENGINE_QUERY_DRAW_BUFFER))) {
    UtilZeroMem(buffer, kEngineDrawBufferSize);
  }
}

}  // namespace

void PageList::CreatePageList() {
  window_.SubId = GUI_SUB_ID_PAGE_LIST;
  state_ = {.ShownPage = PAGE_LIST_STATE::kNone, .Rebuild = true};
  // The list works without this table too: SavedKey() and SaveKey() test for null, and then no
  // selection is remembered.
  UtilAllocZeroed(&state_.Table, sizeof *state_.Table);
  LayOut();
}

void PageList::Destroy() {
  WndKillTimer(std::exchange(state_.AnimationTimer, 0));
  UtilFreeAndClear(&state_.Table);
  state_.RowCount = 0;
}

// Makes the list a whole number of rows high. Its rows are gone until the next rebuild.
void PageList::LayOut() {
  DestroyRows();
  // At least 1, because the next line divides by it. That division drops the remainder: a height
  // of 500 with rows of 48 gives 10 rows, and the list shrinks to 480.
  state_.RowHeight = std::max(GfxScaleY(kQuestionRowHeight), 1);
  SetRowsPerScreen(window_.Rect.Top, Height() / state_.RowHeight);
  StartAfresh();
}

// Sizes the list to the given rows and replaces the scroll bar, which is made for one height.
void PageList::SetRowsPerScreen(int32_t top, int32_t rows) {
  state_.RowsPerScreen = rows;
  WndSetBounds(&window_, window_.Rect.Left, top, Width(), rows * state_.RowHeight);

  WndDestroy(ScrollBar());
  // Created at the left edge because its width is known only once it exists; then it is moved to
  // the right edge.
  GUI_WINDOW* bar = CtlCreateScrollBar(GUI_WND_PAGE_SCROLL_BAR, &window_, 0, 0, Height(), nullptr);
  if (bar == nullptr) return;
  state_.ScrollBarWidth = bar->Width();
  WndSetPosition(bar, Width() - bar->Width(), 0);
  WndShow(bar, false);
}

// Builds nothing itself. With no page marked as shown, the next RefreshPageList() sees a change of
// page even if CurrentPage is the same, and renews the rows and the crumbs.
void PageList::StartAfresh() {
  state_.ShownPage = PAGE_LIST_STATE::kNone;
  state_.Rebuild = true;
}

void PageList::Idle() {
  // Fetched before the tests, so also while the list is hidden or a modal window is open. A redraw
  // asked for meanwhile stays flagged until the list may refresh.
  EngineFetchItems();
  if (gEngine.App == nullptr || gWindows.Modal != nullptr || !WndIsVisible(&window_)) return;
  if (state_.Rebuild || gEngine.App->Redraw || gEngine.App->ClearBuffer) RefreshPageList();
}

// Brings the list up to the engine's state. A new page or a cleared buffer each raise Redraw, so
// both end in the one rebuild of the rows below.
void PageList::RefreshPageList() {
  ENGINE_APP_STATE& app = *gEngine.App;
  // Cleared before the work, so that a request raised on the way is kept for the next Idle().
  state_.Rebuild = false;
  if (const auto page = static_cast<int32_t>(app.CurrentPage); page != state_.ShownPage) {
    DestroyRows();
    state_.ShownPage = page;
    state_.Items = PageFirstItemList(FormPageObject(app.CurrentPage));
    // Has to precede the building of the rows, since it changes the list's position, its number of
    // rows and the hint columns.
    UpdateKeyHintRow();
    BuildBreadcrumbs();
    app.Redraw = true;
  }
  if (std::exchange(app.ClearBuffer, false)) {
    ClearEngineDrawBuffer();
    app.Redraw = true;
  }
  if (!app.Redraw) return;
  BuildPageRows(SavedKey(state_.ShownPage));
  if (WndIsVisible(&window_)) WndSetFocus(&window_);
  // No row has replaced the help of the one before.
  if (gWindows.Focus == &window_) WndPostMessage(window_.Parent, GUI_CMD_SET_HELP_TEXT);
  app.Redraw = false;
}

// The hints take the place of the list's first row.
void PageList::UpdateKeyHintRow() {
  const ENGINE_PAGE_RECORD* page = FormPageRecord(static_cast<uint32_t>(state_.ShownPage));
  const uint64_t hintedForm = EngineQuery(ENGINE_QUERY_HEADER_ROW_FORM);
  const bool wanted = hintedForm != 0 && page != nullptr && page->FormId == hintedForm;
  // Acts on a change only; otherwise each new page of the same kind would move the list by another
  // row.
  if (wanted == HasKeyHintBar()) return;
  if (wanted) {
    CreateKeyHintBar(window_.Parent, {window_.Rect.Left, window_.Rect.Top, Width(), state_.RowHeight});
    // If the bar could not be created, the list keeps its full height. Otherwise a top of 200 with
    // 12 rows of 40 becomes 240 with 11, and the other branch reverses exactly that.
    if (HasKeyHintBar()) SetRowsPerScreen(window_.Rect.Top + state_.RowHeight, state_.RowsPerScreen - 1);
  } else {
    RemoveKeyHintBar();
    SetRowsPerScreen(window_.Rect.Top - state_.RowHeight, state_.RowsPerScreen + 1);
  }
}

// Rebuilds at once instead of waiting for Idle(). A null page keeps the present items; any other
// supplies its own.
void PageList::RebuildNow(const ENGINE_PAGE_OBJECT* page) {
  // Sent, not posted, so that the row can act on losing the focus while it still exists.
  if (GUI_WINDOW* row = SelectedRow()) WndSendMessage(row, GUI_MSG_FOCUS_CHANGED, false);
  // Has to be noted before the rows are replaced, since one of them may hold the focus.
  const bool hadFocus = gWindows.Focus == &window_ || std::ranges::count(Rows(), gWindows.Focus) != 0;
  if (page != nullptr) {
    // The items now come from the given object and not from CurrentPage, so no page number is
    // claimed for them; the next refresh returns to CurrentPage.
    state_.ShownPage = PAGE_LIST_STATE::kNone;
    state_.Items = PageFirstItemList(page);
  }
  ClearEngineDrawBuffer();
  BuildPageRows(0);
  // The focus went with the old rows.
  if (hadFocus) WndSetFocus(&window_);
  WndPostId(window_.Parent, GUI_MSG_ASSIGN_TAB_ORDER);
}

// Gives 0 for a page without a saved key, for one outside the table and when there is no table.
FOCUS_KEY PageList::SavedKey(int32_t page) const {
  const bool known = state_.Table != nullptr && page >= 0 && page < PAGE_LIST_STATE::kMaxPages;
  return known ? state_.Table->SavedKeys[page] : 0;
}

void PageList::SaveKey(int32_t page, FOCUS_KEY key) const {
  if (state_.Table != nullptr && page >= 0 && page < PAGE_LIST_STATE::kMaxPages) state_.Table->SavedKeys[page] = key;
}

// Tells whether the key was used.
bool PageList::PageListKey(uint32_t key, uint32_t modifiers) {
  // Tested first, because below this any modifier makes the list decline the key.
  if ((modifiers & GUI_MOD_SHIFT) != 0 && (key == GUI_KEY_PAGE_UP || key == GUI_KEY_PAGE_DOWN)) {
    JumpPage(key == GUI_KEY_PAGE_UP ? Direction::Backwards : Direction::Forwards);
    return true;
  }
  if (modifiers != 0) return false;
  switch (key) {
    case GUI_KEY_UP: return StepSelection(Direction::Backwards);
    case GUI_KEY_DOWN: return StepSelection(Direction::Forwards);
    case GUI_KEY_HOME: SelectInteractiveRow(0, Direction::Forwards); return true;
    case GUI_KEY_END: SelectInteractiveRow(state_.RowCount - 1, Direction::Backwards); return true;
    case GUI_KEY_ESCAPE: return PageHistoryBack();
    case GUI_KEY_LEFT:
    case GUI_KEY_RIGHT:
      if (IsSearchResults()) return false;
      StepTab(key == GUI_KEY_LEFT ? Direction::Backwards : Direction::Forwards);
      return true;
    default: return false;
  }
}

namespace {

// A declined message goes on to the base class, as with an Escape that PageHistoryBack() refuses.
GUI_RESULT AnswerIf(bool handled, GUI_MESSAGE& message) {
  return handled ? message.Answer() : GUI_RESULT(GUI_RESULT_PASS_TO_BASE);
}

GUI_RESULT PageListProc(GUI_MESSAGE& message) {
  using enum PageList::Direction;
  // Made anew for each message; what has to last is in the window's PAGE_LIST_STATE.
  PageList list(*message.Target);
  switch (message.Id) {
    case GUI_MSG_CREATE: list.CreatePageList(); break;
    case GUI_MSG_DESTROY: list.Destroy(); break;
    case GUI_MSG_PAINT: list.PaintPageList(message); break;
    case GUI_MSG_COMMIT_DIRTY: list.Idle(); break;
    // The crumbs, and how many lines a memo has, depend on the language.
    case GUI_MSG_REFRESH: list.StartAfresh(); break;
    case GUI_MSG_TIMER: list.Animate(); break;
    case GUI_MSG_QUERY_FOCUS: return list.QueryFocus(message);
    case GUI_MSG_ASSIGN_TAB_ORDER: return message.Answer();
    case GUI_MSG_KEY: return AnswerIf(list.PageListKey(message.P1.U32(), message.P2.U32()), message);
    case GUI_MSG_POINTER_WHEEL:
      return AnswerIf(list.StepSelection(message.P4.Int() < 0 ? Backwards : Forwards), message);
    case GUI_MSG_BUTTON0_UP: return AnswerIf(list.PageHistoryBack(), message);
    case GUI_MSG_NOTIFY_SELECTION:
      if (message.P1 == GUI_WND_PAGE_SCROLL_BAR) list.SelectRow(message.P2.Int());
      break;
    case GUI_MSG_NOTIFY_CHILD_FOCUSED: list.OnRowFocused(message.P2.As<GUI_WINDOW*>()); break;
    case GUI_MSG_PAGE_BACK_TO: list.BackToDepth(CrumbDepth(message.P1.U32())); return message.Answer();
    case GUI_MSG_SELECT_TAB: list.SelectTab(message.P1.U32()); return message.Answer();
    case GUI_MSG_PAGE_HISTORY_PUSH: list.PushHistory(message.P1.U32(), message.P2.U32()); return message.Answer();
    case GUI_MSG_PAGE_GO_FAVORITES: list.GoToFavorites(); return message.Answer();
    case GUI_MSG_PAGE_REBUILD: list.RebuildNow(message.P1.As<const ENGINE_PAGE_OBJECT*>()); return message.Answer();
    case GUI_MSG_PAGE_GO_TO_PATH:
      // P1 and P2 are a pointer and a length, so the array has to stay valid until this message is
      // handled.
      list.GoToSearchPath({message.P1.As<const uint16_t*>(), message.P2.U32()}, message.P3);
      return message.Answer();
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kPageListClass = DefineClass<PAGE_LIST_STATE, GUI_CLASS_DEFAULT>(PageListProc);

void PlacePageList(GUI_WINDOW& list, const GUI_BOX& box) {
  // The bar has to go before the list is placed. Left standing, it would make UpdateKeyHintRow()
  // believe that the list had already given up its first row, though the new box has it in full.
  if (list.Id == GUI_WND_PAGE_LIST) RemoveKeyHintBar();
  WndSetBounds(&list, box.X, box.Y, box.Width, box.Height);
  PageList(list).LayOut();
}
