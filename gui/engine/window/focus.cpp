#include "gui/engine/window/focus.h"

#include <algorithm>
#include <limits>

#include "gui/engine/binding/binding.h"
#include "gui/engine/window/geometry.h"
#include "gui/engine/window/messages.h"
#include "gui/engine/window/tree.h"
#include "lib/pool.h"
#include "record/gui_keys.h"
#include "record/gui_message_ids.h"

namespace {

constexpr int32_t kFarthest = std::numeric_limits<int32_t>::max();

bool IsAnswered(GUI_MESSAGE* message) { return message->IsAnswered(); }

bool CanTakeFocus(const GUI_WINDOW* window) { return WndIsVisible(window) && WndIsInteractive(window); }

void SetFocusMark(GUI_WINDOW* window, bool focused) {
  window->SetFlags(GUI_FLAG_FOCUS, focused);
  WndSendMessage(window, GUI_MSG_FOCUS_CHANGED, focused);
}

// Reading order, for the engine's sort: top to bottom, then left to right.
intptr_t WndCompareTabPosition(const void* first, const void* second) {
  const GUI_RECT& a = (*static_cast<GUI_WINDOW* const*>(first))->Rect;
  const GUI_RECT& b = (*static_cast<GUI_WINDOW* const*>(second))->Rect;
  return a.Top != b.Top ? a.Top - b.Top : a.Left - b.Left;
}

GUI_MESSAGE FindTabCandidate(uint32_t flags, int32_t reference, int32_t toBeat) {
  GUI_MESSAGE search = MakeMessage(WndTabRoot(), GUI_MSG_TAB_CANDIDATE, flags, reference, 0, toBeat);
  WndSendToSubtree(&search, IsAnswered, /*visibleOnly=*/true);
  return search;
}

// Where one rectangle lies from another, seen in the direction of an arrow key.
struct Bearing {
  int32_t Ahead;         // between the facing edges; negative unless it lies wholly that way
  int32_t Aside;         // 0 when the two overlap across the direction
  int32_t CentreOffset;  // across the direction
};

Bearing BearingOf(const GUI_RECT& from, const GUI_RECT& to, uint32_t direction) {
  const int32_t above = from.Top - to.Bottom;
  const int32_t below = to.Top - from.Bottom;
  const int32_t left = from.Left - to.Right;
  const int32_t right = to.Left - from.Right;
  const int32_t offsetX = from.Centre().X - to.Centre().X;
  const int32_t offsetY = from.Centre().Y - to.Centre().Y;
  switch (direction) {
    case GUI_KEY_UP: return {above, std::max({left, right, 0}), offsetX};
    case GUI_KEY_DOWN: return {below, std::max({left, right, 0}), offsetX};
    case GUI_KEY_LEFT: return {left, std::max({above, below, 0}), offsetY};
    case GUI_KEY_RIGHT: return {right, std::max({above, below, 0}), offsetY};
    default: return {-1, 0, 0};
  }
}

}  // namespace

GUI_WINDOW* WndGetFocus() { return gWindows.Focus; }

GUI_WINDOW* WndTabRoot() { return gWindows.Modal != nullptr ? gWindows.Modal : WndPageOrDesktop(); }

GUI_RESULT WndSetFocus(GUI_WINDOW* window) {
  GUI_MESSAGE query = MakeMessage(window != nullptr ? window : gWindows.Modal, GUI_MSG_QUERY_FOCUS);
  WndDispatch(&query);
  if (!query.IsAnswered()) WndSendToSubtree(&query, IsAnswered, /*visibleOnly=*/true);
  if (query.Result != 0) return query.Result;

  if (gWindows.Focus != nullptr) SetFocusMark(gWindows.Focus, false);
  GUI_WINDOW* focus = query.Out;
  gWindows.Focus = focus;
  if (!WndIsAlive(focus)) return 0;
  SetFocusMark(focus, true);
  // The window may have passed the focus on, and then all the rest has been done for its new owner.
  if (gWindows.Focus != focus) return 0;

  WndSendToDescendants(gWindows.Desktop, GUI_MSG_CLEAR_FOCUS_MARKS);
  if (focus->Parent != nullptr) WndSendMessage(focus->Parent, GUI_MSG_NOTIFY_CHILD_FOCUSED, focus->Id, focus);
  return 0;
}

void WndAssignTabOrder(GUI_MESSAGE* message) {
  GUI_WINDOW* window = message->Target;
  window->TabOrder = message->P1.Int();
  message->P1 = window->TabOrder + 1;

  size_t count = 0;
  for (const GUI_WINDOW* child = window->FirstChild; child != nullptr; child = child->NextSibling) ++count;
  if (count == 0) return;
  const Result<PoolArray<GUI_WINDOW*>> children = PoolArray<GUI_WINDOW*>::Allocate(count);
  if (!children) return;
  GUI_WINDOW** next = children->data();
  for (GUI_WINDOW& child : ChildrenOf(window)) *next++ = &child;
  gEngine.Services->Sort(static_cast<void*>(children->data()), count, sizeof(GUI_WINDOW*), WndCompareTabPosition);
  for (GUI_WINDOW* child : *children) WndForwardMessage(child, message);
}

void WndRateTabCandidate(GUI_MESSAGE* message) {
  const int32_t order = message->Target->TabOrder;
  if (order == 0 || !CanTakeFocus(message->Target)) return;
  const bool backwards = (message->P1 & GUI_TAB_BACKWARDS) != 0;
  const int32_t best = message->P4.Int();
  int32_t score = order;
  if ((message->P1 & GUI_TAB_WRAP) != 0) {
    if (backwards ? order <= best : order >= best) return;
  } else {
    score = backwards ? message->P2.Int() - order : order - message->P2.Int();
    if (score <= 0 || score >= best) return;
  }
  message->P4 = score;
  message->Out = message->Target;
}

GUI_RESULT WndMoveFocusByTab(GUI_WINDOW* window, bool backwards) {
  const uint32_t direction = backwards ? GUI_TAB_BACKWARDS : 0;
  int32_t order = window != nullptr ? window->TabOrder : 0;
  bool wrapped = false;
  // A window that refuses the focus, such as an empty list, is passed over for the next one. Every search starts
  // beyond the last candidate and the sequence wraps once, so the walk ends.
  for (;;) {
    GUI_MESSAGE search = FindTabCandidate(direction, order, kFarthest);
    if (search.Out == nullptr && !wrapped) {
      search = FindTabCandidate(direction | GUI_TAB_WRAP, order, backwards ? 0 : kFarthest);
      wrapped = true;
    }
    if (search.Out == nullptr || search.Out == window || WndSetFocus(search.Out) == 0) return search.Result;
    order = search.Out->TabOrder;
  }
}

void WndRateNavCandidate(GUI_MESSAGE* message) {
  if (!CanTakeFocus(message->Target)) return;
  const GUI_RECT reference = {message->P2.Int(), message->P3.Int(), message->P2.HighInt(), message->P3.HighInt()};
  const Bearing bearing = BearingOf(reference, WndScreenRect(message->Target), message->P1.U32());
  const bool diagonals = (static_cast<uint32_t>(message->P1.HighInt()) & GUI_NAV_ACCEPT_DIAGONAL) != 0;
  if (bearing.Ahead < 0 || (bearing.Ahead < bearing.Aside && !diagonals)) return;

  const auto distance = static_cast<int32_t>(UtilIntHypot(bearing.Aside, bearing.Ahead));
  const auto tieBreak = static_cast<int32_t>(UtilIntHypot(bearing.CentreOffset, distance));
  const GUI_WORD best = message->P4;
  if (distance < best.Int() || (distance == best.Int() && tieBreak < best.HighInt())) {
    message->P4 = GUI_WORD::Pair(distance, tieBreak);
    message->Out = message->Target;
    message->Result = 0;
  }
}

GUI_RESULT WndMoveFocusByArrow(GUI_WINDOW* window, uint32_t direction) {
  if (window == nullptr) return EFI_INVALID_PARAMETER;
  GUI_MESSAGE query = MakeMessage(window, GUI_MSG_NAV_QUERY, window, direction);
  if (const GUI_RESULT refusal = WndDispatch(&query); refusal != 0) return refusal;

  const GUI_RECT from = WndScreenRect(window);
  GUI_MESSAGE search =
      MakeMessage(query.Out, GUI_MSG_NAV_CANDIDATE, GUI_WORD::Pair(static_cast<int32_t>(direction), query.P4.Int()),
                  GUI_WORD::Pair(from.Left, from.Right), GUI_WORD::Pair(from.Top, from.Bottom),
                  GUI_WORD::Pair(kFarthest, kFarthest));
  // Every window is rated, since a later one may be nearer.
  if (WndDispatch(&search) != 0) WndSendToSubtree(&search, nullptr, /*visibleOnly=*/true);
  if (search.Out == nullptr) return search.Result;

  const GUI_RESULT refusal = WndSendMessage(search.Out, GUI_MSG_NAV_ACCEPT, direction);
  if (refusal == 0) WndSetFocus(search.Out);
  return refusal;
}

uint32_t UtilIntHypot(int32_t a, int32_t b) {
  const uint64_t square = static_cast<uint64_t>(int64_t{a} * a) + static_cast<uint64_t>(int64_t{b} * b);
  uint32_t root = 0;
  for (uint32_t bit = 1U << 31; bit != 0; bit >>= 1) {
    if (const uint64_t trial = root | bit; trial * trial <= square) root |= bit;
  }
  return root;
}
