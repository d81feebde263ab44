/*
 * Implements the list box and its popup form, from scrolling and choosing to the running text of
 * the highlighted row. For each message a short-lived ListBox is made over the window's lasting
 * state, and Run offers the message to one family of handlers after the other until one knows it.
 * Handlers only change the state and note that they did; Run then updates the scroll bar and
 * redraws once. Owners are told of choices through queued notices. A popup belongs to its anchor,
 * though its parent is the desktop, and it is destroyed by a choice.
 */
#include "gui/controls/list/list_box.h"

#include <algorithm>
#include <utility>

#include "gui/controls/list/list_items.h"
#include "gui/controls/list/list_paint.h"
#include "gui/controls/list/scroll_bar.h"
#include "gui/controls/looks.h"
#include "gui/engine/text/text.h"
#include "gui/engine/util/scaling.h"
#include "gui/engine/window/window.h"

namespace {

constexpr int32_t kRowPadding = 4;
constexpr int32_t kPopupFrame = 2;
constexpr int32_t kScrollPage = 3;

constexpr uint32_t kMarqueeMs = 200;
constexpr int32_t kMarqueeStep = 4;
// Counted in timer ticks: at 200 ms each, three pass without motion and the fourth, after 800 ms,
// moves the text.
constexpr int32_t kMarqueeDelay = 3;
constexpr int32_t kMarqueeTextSize = 128;

// Lives for one message, and notes whether that message changed what the list shows.
class ListBox : public WindowWith<LIST_BOX_DATA> {
 public:
  explicit ListBox(GUI_MESSAGE& message) : WindowWith(*message.Target), message_(message) {}

  GUI_RESULT Run() {
    // Keys, drags and the scroll bar move Top without setting changed_, so it is compared at the
    // end.
    const int32_t top = state_.Top;
    const bool known = OnWindow() || OnPointer() || OnItems() || OnQuery() || OnOption();
    // What no family knows may still be a change of the list's style, which calls for a redraw.
    if (!known && ListApplyStyleMessage(message_)) changed_ = true;
    // A popup may have destroyed itself.
    if (WndIsAlive(&window_) && (changed_ || state_.Top != top)) Update();
    return GUI_RESULT_PASS_TO_BASE;
  }

 private:
  // Each of these takes one family of messages, and returns false for those of the others.
  bool OnWindow();
  bool OnPointer();
  bool OnItems();
  bool OnQuery();
  bool OnOption();

  // Returns true so that a handler can answer and claim the message in one statement.
  bool Answer(GUI_RESULT result) {
    message_.Result = result;
    return true;
  }

  int32_t Index() const { return message_.P1.Int(); }
  bool IsPopup() const { return state_.PopupOwner != nullptr; }
  int32_t VisibleRows() const { return ListVisibleRows(window_); }
  // Below the shown rows it names the item after them, which is not shown: see PointerIsOnARow.
  int32_t RowUnderPointer() const {
    // With rows of 30 and Top at 5, a pointer at y = 70 is on item 70 / 30 + 5 = 7. A row height
    // of 0 gives Top instead of a division by zero.
    return (state_.RowHeight > 0 ? message_.P2.Int() / state_.RowHeight : 0) + state_.Top;
  }
  bool PointerIsInside() const { return ClientRect().Contains(message_.P1.Int(), message_.P2.Int()); }
  // Not in the strip below the last whole row.
  bool PointerIsOnARow() const { return PointerIsInside() && RowUnderPointer() - state_.Top < VisibleRows(); }

  // The notice is queued, so the owner acts on it after the list has finished its own work.
  // ToggleItem dispatches its query directly because it needs the answer.
  void TellOwner(uint32_t id, GUI_WORD p2 = 0, GUI_WORD p3 = 0, GUI_WORD p4 = 0) const {
    GUI_MESSAGE notice = MakeMessage(ListOwner(window_), id, window_.Id, p2, p3, p4);
    WndQueueMessage(&notice);
  }

  void Create() {
    ListAdoptItems(state_);
    // The highlight starts on the selection; anything below -1 counts as none.
    state_.Hot = std::max(state_.Selection, -1);
    if (state_.Draw == nullptr) state_.Draw = ListDefaultDrawItem;
    if (state_.Text == nullptr) state_.Text = ListDefaultItemText;
    // A height of 0 stands for the default; a creator such as the check list brings its own,
    // already scaled.
    if (state_.RowHeight == 0) state_.RowHeight = GfxScaleY(kListRowHeight);
    ListSetDefaultLooks(window_);
    if (IsPopup()) {
      WndExchangeHook(&window_);
      WndBringToTop(&window_);
    }
    if (message_.P1 == 0) {
      GUI_WINDOW* bar = CtlCreateScrollBar(GUI_WND_LIST_SCROLL_BAR, &window_, 0, 0, Height(), nullptr);
      // The bar's width is known only once it exists, so it is created at the left and then moved
      // to the right edge.
      if (bar != nullptr) WndSetPosition(bar, Width() - bar->Width(), 0);
    }
    changed_ = true;
  }

  void Destroy() {
    StopMarquee();
    if (IsPopup()) state_.Grab = {};
    state_.Grab.Release(window_);
    if (IsPopup()) {
      // The window that had the focus before the popup may be gone by now.
      if (WndIsAlive(state_.FocusToRestore)) WndSetFocus(state_.FocusToRestore);
      TellOwner(GUI_MSG_NOTIFY_CHILD_DESTROYED);
      WndInvalidate(gWindows.Desktop);
    }
    ListFreeItems(state_);
  }

  // Does nothing for a list that is no popup, so the callers need not ask.
  void ClosePopup() const {
    if (IsPopup()) WndDestroy(&window_);
  }

  void Update() const {
    if (GUI_WINDOW* bar = WndFindChild(&window_, GUI_WND_LIST_SCROLL_BAR)) {
      // The largest useful Top: 40 items with 12 rows shown give 28. At 0 or below everything
      // fits, and the bar is hidden.
      const int32_t lastTop = state_.Count - VisibleRows();
      CtlSetScrollBarState(bar, state_.Top, 0, lastTop, 1, kScrollPage);
      WndShow(bar, lastTop > 0);
    }
    Invalidate();
  }

  void ListSelectItem(int32_t index, bool byUser) {
    // A negative index chooses nothing and only causes a redraw, as the next line returns.
    if (index < 0) MarkDirty();
    if (state_.NoSelection || !state_.HasItem(index) || state_.IsDisabled(index)) return;
    changed_ = true;
    // Read now, because a popup is already destroyed when the owner gets the queued notice.
    const GUI_POINT corner = WndScreenRect(&window_).Origin();
    TellOwner(GUI_MSG_LIST_NOTIFY_CHOSEN, index, corner.X, corner.Y);
    // Choosing item 3 twice sends the notice above twice but this one once, unless Renotify is
    // set.
    if (std::exchange(state_.Selection, index) != index || state_.Renotify) {
      TellOwner(GUI_MSG_LIST_SELECTION_NOTICE, index, byUser);
    }
    if (byUser && state_.ActivateOnSelect) TellOwner(GUI_MSG_NOTIFY_ENTER, index);
    // Happens on each choice, also of the item that is already selected, so choosing a check
    // list's row twice ticks and unticks it.
    ToggleItem(index);
    ClosePopup();
  }

  void ToggleItem(int32_t index) {
    const GUI_WORD old = state_.FlagWords[index];
    GUI_MESSAGE query = MakeMessage(ListOwner(window_), GUI_MSG_LIST_QUERY_TOGGLE, window_.Id, index, old);
    // The owner may decide the new flags itself: it answers with this result and leaves them in
    // Out.
    const bool ownerDecided = WndDispatch(&query) == GUI_RESULT_LIST_FLAGS_IN_OUT;
    if (!state_.HasItem(index)) return;  // the owner has emptied or destroyed the list
    // Without such an answer 0 becomes LIST_ITEM_CHECKED and any other word becomes 0, so further
    // bits in it are lost.
    state_.FlagWords[index] = ownerDecided ? GUI_WORD(query.Out) : GUI_WORD(old == 0 ? LIST_ITEM_CHECKED : 0);
    TellOwner(GUI_MSG_LIST_NOTIFY_FLAGS, index, state_.FlagWords[index]);
  }

  // The owner is told even if the highlight stays where it is. The running text starts again only
  // when the item changes.
  void ListSetHot(int32_t index) {
    TellOwner(GUI_MSG_LIST_NOTIFY_HOT, index);
    if (index < 0 || index != state_.Hot) MarkDirty();
    if (std::exchange(state_.Hot, index) != index && state_.Marquee.On) RestartMarquee();
  }

  // An answer of 0 means that the key was used. GUI_RESULT_NOT_ANSWERED leaves it to others, as
  // for F12, and for unknown keys if the list lets the keys leave it.
  GUI_RESULT ListHandleKey(uint64_t key) {
    switch (key) {
      case GUI_KEY_ENTER:
        ListSelectItem(state_.Hot, true);
        ClosePopup();
        return 0;
      case GUI_KEY_UP: return ListMoveHot(state_.Hot - 1, -1);
      case GUI_KEY_DOWN: return ListMoveHot(state_.Hot + 1, 1);
      // A page is the number of whole rows shown, and a target beyond either end is brought back
      // by ListMoveHot.
      case GUI_KEY_PAGE_UP: return ListMoveHot(state_.Hot - VisibleRows(), -1);
      case GUI_KEY_PAGE_DOWN: return ListMoveHot(state_.Hot + VisibleRows(), 1);
      case GUI_KEY_HOME: return ListMoveHot(0, 0);
      case GUI_KEY_END: return ListMoveHot(state_.Count - 1, 0);
      case GUI_KEY_F12: return GUI_RESULT_NOT_ANSWERED;
      case GUI_KEY_ESCAPE: ClosePopup(); return IsPopup() ? 0 : GUI_RESULT_NOT_ANSWERED;
      default: return state_.KeyRange != LIST_KEYS_LEAVE ? 0 : GUI_RESULT_NOT_ANSWERED;
    }
  }

  // Disabled items are stepped over in the direction of `skip`, or taken if that is 0.
  GUI_RESULT ListMoveHot(int32_t target, int32_t skip) {
    if (target == state_.Hot) return EFI_ABORTED;
    // The limit matters when no item can be taken. With clamping and a disabled last item, the
    // target would go past the end and back to that item for ever; after Count + 1 tries the key
    // is given up.
    for (int32_t tries = 0; tries <= state_.Count; ++tries) {
      if (!state_.HasItem(target)) {
        // Lets the focus move on to the next window at either end of the list.
        if (state_.KeyRange == LIST_KEYS_LEAVE) return GUI_RESULT_NOT_ANSWERED;
        if (state_.Count == 0) break;
        // With 10 items, a target of -1 becomes 0 when clamping and 9 when wrapping; a target of
        // 10 becomes 9 when clamping and 0 when wrapping.
        const bool toFirst = (target < 0) == (state_.KeyRange != LIST_KEYS_WRAP);
        target = toFirst ? 0 : state_.Count - 1;
      }
      if (skip == 0 || !state_.IsDisabled(target)) {
        // Scrolls first and highlights after, so the hot row is among the shown ones when the list
        // is drawn.
        ScrollIntoView(target);
        ListSetHot(target);
        return 0;
      }
      target += skip;
      // Back at the start: no other item is enabled.
      if (target == state_.Hot) break;
    }
    return EFI_ABORTED;
  }

  void ScrollIntoView(int32_t index) {
    // Moves Top no further than needed. With 10 rows and Top at 0, item 12 gives a lower bound of
    // 12 - 10 + 1 = 3, so it becomes the last row shown. Counting at least one row keeps the lower
    // bound from exceeding the upper, which std::clamp requires.
    state_.Top = std::clamp(state_.Top, index - std::max(VisibleRows(), 1) + 1, index);
  }

  void Press() {
    if (!PointerIsOnARow()) return;
    // Taken once per drag, to match the single release in Release.
    if (!state_.Tracking) state_.Grab.Take(window_);
    state_.Tracking = true;
    // Set without ListSetHot, so no notice goes out; DragScroll takes it as the item to hold on
    // to.
    state_.Hot = RowUnderPointer();
    state_.DragScrolled = false;
  }

  // Keeps the item that was pressed under the pointer.
  void DragScroll() {
    // If item 5 was pressed with Top at 2 and the pointer now is over item 3, Top becomes 2 + 5 -
    // 3 = 4, which puts item 5 under the pointer again.
    const int32_t top = state_.Top + state_.Hot - RowUnderPointer();
    // A step beyond either end is dropped whole, not shortened. A list that fits completely never
    // scrolls, as its last Top is 0 or less.
    if (top == state_.Top || top < 0 || top > state_.Count - VisibleRows()) return;
    state_.Top = top;
    state_.DragScrolled = true;
  }

  void Release() {
    if (std::exchange(state_.Tracking, false)) state_.Grab.Release(window_);
    // A drag that scrolled the list must not choose the item on which it ends.
    if (std::exchange(state_.DragScrolled, false)) return;
    if (PointerIsOnARow()) {
      // Goes by the row under the pointer now, which need not be the one that was pressed. In the
      // strip below the rows neither branch applies, and a popup stays open.
      ListSelectItem(RowUnderPointer(), true);
    } else if (!PointerIsInside()) {
      ClosePopup();
    }
  }

  void SetMarquee() {
    // Ends a running timer first, or its number would be lost when the new one is stored.
    StopMarquee();
    if (message_.P1.Bool()) {
      state_.Marquee.Timer = WndSetTimer(&window_, message_.P2.Bool() ? message_.P2.U32() : kMarqueeMs);
      state_.Marquee.Step = message_.P3.Bool() ? message_.P3.Int() : kMarqueeStep;
      RestartMarquee();
    }
    state_.Marquee.On = (message_.P1 & 1) != 0;
    MarkDirty();
  }

  void StopMarquee() {
    // Zeroing the number with the kill makes a second call harmless and lets MarqueeTick ignore
    // late ticks.
    if (state_.Marquee.Timer != 0) WndKillTimer(std::exchange(state_.Marquee.Timer, 0));
  }

  void RestartMarquee() {
    char16_t text[kMarqueeTextSize] = {};
    // Without a highlighted item the text stays empty, and its width is 0.
    if (state_.HasItem(state_.Hot)) state_.Text(state_.Values[state_.Hot], text, kMarqueeTextSize, state_.Hot);
    state_.Marquee.TextWidth = TextSize(text, &window_.TextStyle).Width;
    state_.Marquee.Offset = 0;
    state_.Marquee.Delay = kMarqueeDelay;
  }

  void MarqueeTick() {
    auto& marquee = state_.Marquee;
    // The window may have other timers, so only a tick of this one counts.
    if (marquee.Timer == 0 || message_.P1 != marquee.Timer || state_.Hot < 0) return;
    if (marquee.Delay > 0) {
      --marquee.Delay;
    } else if (Width() <= marquee.TextWidth) {
      marquee.Offset -= marquee.Step;
      // The text has left on the left side and enters again from the right. At 300 wide in a list
      // of 200 and 4 a step, the offset runs down to -300; the next step, -304, puts it at 200. A
      // text narrower than the list never moves.
      if (marquee.TextWidth + marquee.Offset < 0) marquee.Offset = Width();
      MarkDirty();
    }
  }

  // Runs `change` if P1 names an item, and answers the status.
  template <typename Change>
  bool WithItem(Change change) {
    const EFI_STATUS status = ListCheckIndex(state_, Index());
    if (status == EFI_SUCCESS) change();
    return Answer(status);
  }

  // An index without an item reads as 0 and is not reported as an error.
  GUI_WORD WordOf(const GUI_WORD* array) const { return state_.HasItem(Index()) ? array[Index()] : GUI_WORD(0); }

  GUI_MESSAGE& message_;
  bool changed_ = false;
};

bool ListBox::OnWindow() {
  switch (message_.Id) {
    case GUI_MSG_CREATE: Create(); return true;
    case GUI_MSG_DESTROY: Destroy(); return true;
    case GUI_MSG_CLOSE_DIALOG: ClosePopup(); return true;
    case GUI_MSG_PAINT: ListBoxPaint(message_); return true;
    case GUI_MSG_TIMER: MarqueeTick(); return true;
    case GUI_MSG_KEY: return Answer(ListHandleKey(message_.P1));
    case GUI_MSG_SET_FONT:
      state_.RowHeight = GfxScaleY(message_.P1.Int()) + kRowPadding;
      changed_ = true;
      return true;
    case GUI_MSG_FOCUS_CHANGED:
      if (state_.Tracking) return true;  // a drag goes by the row that was pressed
      state_.Hot = -1;
      // On gaining the focus the highlight goes to the selection or, without one, to the first row
      // shown; on losing it there is none.
      if (message_.P1.Bool()) state_.Hot = state_.Selection >= 0 ? state_.Selection : state_.Top;
      return true;
    case GUI_MSG_QUERY_FOCUS:
    // An empty list refuses the focus, as it has no row to highlight.
    case GUI_MSG_NAV_ACCEPT: return state_.Count == 0 ? Answer(GUI_STATUS_REFUSED) : true;
    case GUI_MSG_NOTIFY_SELECTION:
      // The scroll bar is a child and reports its new position like any control; notices from
      // others are not meant for the list's Top.
      if (message_.P1 != GUI_WND_LIST_SCROLL_BAR) return true;
      state_.Top = message_.P2.Int();
      return Answer(0);
    default: return false;
  }
}

bool ListBox::OnPointer() {
  switch (message_.Id) {
    case GUI_MSG_POINTER_MOVE:
      if (state_.Tracking) {
        DragScroll();
      } else if (PointerIsOnARow()) {
        ListSetHot(RowUnderPointer());
      }
      return true;
    case GUI_MSG_POINTER_ENTER: WndSetPointerShape(GUI_POINTER_ARROW); [[fallthrough]];
    case GUI_MSG_POINTER_LEAVE: ListSetHot(-1); return true;
    case GUI_MSG_POINTER_WHEEL:
      if (state_.Tracking || !PointerIsInside() || message_.P4.Int() == 0) return true;
      // The wheel acts like the arrow keys, one item for each message however far it was turned,
      // so disabled items are skipped here too.
      ListHandleKey(message_.P4.Int() > 0 ? GUI_KEY_DOWN : GUI_KEY_UP);
      state_.DragScrolled = false;
      return true;
    case GUI_MSG_BUTTON0_DOWN:
    case GUI_MSG_BUTTON2_DOWN:
    case GUI_MSG_BUTTON0_UP:
    case GUI_MSG_BUTTON2_UP:
      if (!PointerIsInside()) ClosePopup();
      return Answer(0);
    case GUI_MSG_BUTTON1_DOWN:
      // Without tracking a press does nothing, and the release alone chooses the row.
      if (state_.NoTracking) return Answer(0);
      Press();
      return true;
    case GUI_MSG_BUTTON1_UP: Release(); return true;
    case GUI_MSG_BUTTON1_DBLCLK:
      // With ActivateOnSelect each click has already sent this notice, so a double click must not
      // add another.
      if (!state_.ActivateOnSelect) NotifyParent(GUI_MSG_NOTIFY_ENTER, state_.Selection);
      return true;
    default: return false;
  }
}

bool ListBox::OnItems() {
  const GUI_MESSAGE& m = message_;
  switch (m.Id) {
    // The index -1 stands for the end of the list.
    case GUI_MSG_LIST_ADD_ITEM: Answer(ListInsertItem(state_, -1, m.P1, m.P2.Int(), m.P3)); break;
    case GUI_MSG_LIST_INSERT_ITEM: Answer(ListInsertItem(state_, Index(), m.P2, m.P3.Int(), m.P4)); break;
    case GUI_MSG_LIST_DELETE_ITEM: Answer(ListDeleteItem(state_, Index())); break;
    case GUI_MSG_LIST_SET_FLAGS: WithItem([&] { state_.FlagWords[Index()] = m.P2; }); break;
    case GUI_MSG_LIST_SET_DATA: WithItem([&] { state_.DataWords[Index()] = m.P2; }); break;
    // Not by the user, so no GUI_MSG_NOTIFY_ENTER follows. A disabled item is answered with
    // success as well, though it is not selected.
    case GUI_MSG_LIST_SET_SELECTION: WithItem([&] { ListSelectItem(Index(), false); }); break;
    case GUI_MSG_LIST_SET_HOT: WithItem([&] { ListSetHot(Index()); }); break;
    // The highlight moves along with Top and takes no notice to the owner.
    case GUI_MSG_LIST_SET_TOP: WithItem([&] { state_.Hot = state_.Top = Index(); }); break;
    case GUI_MSG_LIST_CLEAR:
      state_.Count = 0;
      state_.Selection = -1;
      state_.Top = 0;
      break;
    case GUI_MSG_LIST_SET_OWNER_TEXT:
      state_.OwnerText = (m.P1 & 1) != 0;
      Answer(ListSetCount(state_, m.P2.Int()));
      break;
    default: return false;
  }
  // Reached by each case above, so a refused index causes a redraw too.
  changed_ = true;
  return true;
}

bool ListBox::OnQuery() {
  switch (message_.Id) {
    case GUI_MSG_LIST_GET_ITEM: return Answer(WordOf(state_.Values));
    case GUI_MSG_LIST_GET_FLAGS: return Answer(WordOf(state_.FlagWords));
    case GUI_MSG_LIST_GET_DATA: return Answer(WordOf(state_.DataWords));
    case GUI_MSG_LIST_FIND_ITEM: return Answer(ListFindItem(state_, message_.P1));
    case GUI_MSG_LIST_GET_COUNT: return Answer(state_.Count);
    case GUI_MSG_LIST_GET_SELECTION: return Answer(state_.Selection);
    case GUI_MSG_LIST_GET_HOT: return Answer(state_.Hot);
    case GUI_MSG_LIST_SELECTION_FOR: return Answer(state_.HasItem(Index()) ? state_.Selection : -1);
    case GUI_MSG_LIST_TOP_FOR: return Answer(state_.HasItem(Index()) ? state_.Top : -1);
    case GUI_MSG_LIST_GET_ITEM_TEXT:
      return WithItem(
          [&] { state_.Text(state_.Values[Index()], message_.P2.As<char16_t*>(), message_.P3.Int(), Index()); });
    default: return false;
  }
}

// Options that return at once do not alter the picture directly; those that break fall through to
// the redraw below.
bool ListBox::OnOption() {
  const bool on = (message_.P1 & 1) != 0;
  switch (message_.Id) {
    case GUI_MSG_LIST_SET_MARQUEE: SetMarquee(); return true;
    case GUI_MSG_LIST_SET_NO_TRACKING: state_.NoTracking = on; return true;
    case GUI_MSG_LIST_SET_RENOTIFY: state_.Renotify = on; return true;
    case GUI_MSG_LIST_SET_ACTIVATE_ON_SELECT: state_.ActivateOnSelect = on; return true;
    case GUI_MSG_LIST_SET_WRAP_MODE: state_.KeyRange = static_cast<LIST_KEY_RANGE>(message_.P1 & 3); return true;
    case GUI_MSG_LIST_SET_ROW_HEIGHT: state_.RowHeight = message_.P1.Int(); break;
    case GUI_MSG_LIST_SET_NO_SELECTION:
      state_.NoSelection = on;
      if (on) state_.Selection = -1;
      break;
    case GUI_MSG_LIST_SET_CALLBACKS:
      // A null draw callback keeps the current one, while a null text callback brings back the
      // default.
      if (message_.P1.Bool()) state_.Draw = message_.P1.As<LIST_DRAW_CALLBACK>();
      state_.Text = message_.P2.Bool() ? message_.P2.As<LIST_TEXT_CALLBACK>() : ListDefaultItemText;
      break;
    default: return false;
  }
  changed_ = true;
  return true;
}

GUI_RESULT ListBoxProc(GUI_MESSAGE& message) { return ListBox(message).Run(); }

}  // namespace

extern constexpr WindowClass kListBoxClass = DefineClass<LIST_BOX_DATA, GUI_CLASS_DEFAULT>(ListBoxProc);

// Counts whole rows only: a height of 100 with rows of 30 gives 3. Scrolling, paging and the
// pointer tests all go by this number.
int32_t ListVisibleRows(GUI_WINDOW& list) {
  const int32_t rowHeight = StateOf<LIST_BOX_DATA>(list).RowHeight;
  return rowHeight > 0 ? list.Height() / rowHeight : 0;
}

// A popup's parent is the desktop, so its notices have to go to the window kept as its owner.
GUI_WINDOW* ListOwner(GUI_WINDOW& list) {
  GUI_WINDOW* popupOwner = StateOf<LIST_BOX_DATA>(list).PopupOwner;
  return popupOwner != nullptr ? popupOwner : list.Parent;
}

LIST_BOX_DATA ListOfTexts(const TextRef* items, int32_t count, int32_t selection) {
  // The list only copies the bytes.
  static_assert(sizeof(TextRef) == sizeof(GUI_WORD));
  return {.Values = GUI_WORD(items).As<GUI_WORD*>(), .Count = count, .Selection = selection};
}

GUI_WINDOW* CtlCreateListBox(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                             const TextRef* items, int32_t count) {
  return WndCreate(id, parent, x, y, width, height, nullptr, GUI_FLAG_CONTROL, GUI_CLASS_LIST_BOX,
                   CreateData(ListOfTexts(items, count)));
}

// Room for a margin on both sides of the text, and for the frame.
int32_t CtlDropDownPopupWidthFor(int32_t textWidth) { return textWidth + 2 * kListTextMargin + kPopupFrame; }

GUI_WINDOW* CtlCreateDropDownPopup(uint32_t id, GUI_WINDOW* anchor, int32_t x, int32_t y, int32_t width, int32_t height,
                                   const TextRef* items, int32_t count, int32_t selected, bool noFocus) {
  GUI_WINDOW* desktop = gWindows.Desktop;
  if (desktop == nullptr) return nullptr;
  GUI_POINT corner = WndClientToScreenPoint(anchor, {x, y});
  // Shifts the popup left to keep it on the screen: at 900 with a width of 200 on a desktop of
  // 1024 it goes to 824. One wider than the desktop starts at 0.
  corner.X = std::max(std::min(corner.X, desktop->Width() - width), 0);
  const int32_t rowHeight = std::max(GfxScaleY(kListRowHeight), 1);
  // The height is limited by the caller's wish and by the space below the corner; the popup is not
  // moved up.
  const int32_t room = std::min(height, desktop->Height() - corner.Y) - kPopupFrame;
  // Rounded down to whole rows, so that no part of a row shows at the bottom.
  const int32_t rows = std::max(std::min(count, room / rowHeight), 0);

  LIST_BOX_DATA data = ListOfTexts(items, count, selected);
  // An owner is what makes the list a popup, so the desktop stands in if there is no anchor.
  data.PopupOwner = anchor != nullptr ? anchor : desktop;
  // Has to be read before the popup takes the focus itself.
  data.FocusToRestore = WndGetFocus();
  data.KeyRange = LIST_KEYS_CLAMP;
  // Scrolls so that the selection is visible on opening, without leaving blank rows at the end: of
  // 40 items with 10 rows, item 35 gives a Top of 30, and item 12 a Top of 12.
  if (count > rows && selected >= rows) data.Top = std::min(selected, count - rows);
  GUI_WINDOW* popup = WndCreate(id, desktop, corner.X, corner.Y, width, rows * rowHeight + kPopupFrame, nullptr,
                                GUI_FLAG_CONTROL, GUI_CLASS_LIST_BOX, CreateData(data));
  if (popup != nullptr && !noFocus) WndSetFocus(popup);
  WndInvalidate(desktop);
  return popup;
}
