#include "gui/engine/window/tree.h"

#include "gui/engine/text/text.h"
#include "gui/engine/window/geometry.h"
#include "gui/engine/window/messages.h"
#include "gui/engine/window/paint.h"
#include "lib/debug.h"
#include "record/gui_message_ids.h"

constinit WellKnownWindows gWindows = {};

namespace {

bool Objects(GUI_MESSAGE* query) { return query->Result != 0; }

bool MayDestroy(GUI_WINDOW* window) {
  GUI_MESSAGE query = MakeMessage(window, GUI_MSG_QUERY_DESTROY);
  return WndDispatch(&query) == 0 && WndSendToSubtree(&query, Objects) == EFI_SUCCESS;
}

bool IsInside(const GUI_WINDOW* window, const GUI_WINDOW* root) {
  while (window != nullptr && window != root) window = window->Parent;
  return window != nullptr;
}

// What a window that goes away showed can no longer be read, whatever is painted there next.
void ForgetTextsOf(const GUI_WINDOW* window) {
  if (!WndIsVisible(window)) return;
  const GUI_RECT area = WndVisibleArea(window);
  DebugAreaCleared({area.Left, area.Top, area.Right, area.Bottom});
}

}  // namespace

EFI_STATUS WndDestroy(GUI_WINDOW* window) {
  if (window == nullptr) return EFI_INVALID_PARAMETER;
  if (!WndIsAlive(window)) return GUI_STATUS_NO_OBJECT;
  if (!MayDestroy(window)) return GUI_STATUS_REFUSED;

  const GUI_RECT rect = window->Rect;
  GUI_WINDOW* parent = window->Parent;
  WndDestroyUnasked(window);
  WndInvalidate(parent, &rect);
  return EFI_SUCCESS;
}

void WndDestroyUnasked(GUI_WINDOW* window) {
  if (!WndIsAlive(window)) return;
  ForgetTextsOf(window);
  WndSendToDescendants(window, GUI_MSG_DESTROY);
  WndSendId(window, GUI_MSG_DESTROY);
  // Releasing clears the sibling link, which unlinking needs.
  WndUnlinkChild(window->Parent, window);
  WndReleaseSubtree(window);
}

void WndDestroyChildrenUnasked(GUI_WINDOW* window) {
  while (WndIsAlive(window) && window->FirstChild != nullptr) {
    GUI_WINDOW* child = window->FirstChild;
    WndDestroyUnasked(child);
    if (window->FirstChild == child) return;  // a record that is not its child any more
  }
}

void WndReleaseSubtree(GUI_WINDOW* window) {
  if (window == nullptr) return;
  for (GUI_WINDOW& child : ChildrenOf(window)) WndReleaseSubtree(&child);
  window->SetFlags(GUI_FLAG_IN_USE | GUI_FLAG_VISIBLE, false);
  window->FirstChild = nullptr;
  window->NextSibling = nullptr;
}

EFI_STATUS WndShow(GUI_WINDOW* window, bool show) {
  if (window == nullptr) return EFI_INVALID_PARAMETER;
  if (!WndIsAlive(window) || window->Has(GUI_FLAG_VISIBLE) == show) return EFI_SUCCESS;
  if (!show) ForgetTextsOf(window);
  window->SetFlags(GUI_FLAG_VISIBLE, show);
  if (show) {
    WndInvalidate(window);
  } else {
    WndInvalidate(window->Parent, &window->Rect);
  }
  return EFI_SUCCESS;
}

EFI_STATUS WndEnable(GUI_WINDOW* window, bool enable) {
  if (window == nullptr) return EFI_INVALID_PARAMETER;
  if (window->Has(GUI_FLAG_DISABLED) != enable) return EFI_SUCCESS;
  WndSendToDescendants(window, GUI_MSG_ENABLE, enable);
  WndSendMessage(window, GUI_MSG_ENABLE, enable);
  WndMarkDirty(window);
  return EFI_SUCCESS;
}

bool WndIsVisible(const GUI_WINDOW* window) {
  for (; window != nullptr && window->Has(GUI_FLAG_VISIBLE); window = window->Parent) {
    if (window->Parent == nullptr) return true;
    if (!window->Rect.Overlaps(window->Parent->ClientRect())) break;
  }
  return false;
}

bool WndIsEnabled(const GUI_WINDOW* window) {
  for (; window != nullptr && window != gWindows.Desktop; window = window->Parent) {
    if (window->Has(GUI_FLAG_DISABLED)) return false;
  }
  return true;
}

bool WndIsInteractive(const GUI_WINDOW* window) {
  return WndIsAlive(window) && window->Has(GUI_FLAG_CONTROL) && !window->Has(GUI_FLAG_DISABLED);
}

GUI_WINDOW* WndUnlinkChild(GUI_WINDOW* parent, GUI_WINDOW* child) {
  if (parent == nullptr) return nullptr;
  for (GUI_WINDOW** link = &parent->FirstChild; *link != nullptr; link = &(*link)->NextSibling) {
    if (*link == child) {
      *link = child->NextSibling;
      child->NextSibling = nullptr;
      return child;
    }
  }
  return nullptr;
}

void WndRestack(GUI_WINDOW* window, GUI_WINDOW* below) {
  if (!WndIsAlive(window) || window->Parent == nullptr) return;
  if (below != nullptr && (below == window || !WndIsAlive(below) || below->Parent != window->Parent)) return;
  WndUnlinkChild(window->Parent, window);
  GUI_WINDOW*& link = below != nullptr ? below->NextSibling : window->Parent->FirstChild;
  window->NextSibling = link;
  link = window;
}

EFI_STATUS WndBringToTop(GUI_WINDOW* window) {
  if (window == nullptr) return EFI_INVALID_PARAMETER;
  GUI_WINDOW* below = nullptr;
  for (GUI_WINDOW& sibling : ChildrenOf(window->Parent)) {
    if (&sibling == window) continue;
    if (sibling.Has(GUI_FLAG_TOPMOST) && !window->Has(GUI_FLAG_TOPMOST)) break;
    below = &sibling;
  }
  WndRestack(window, below);
  WndInvalidate(window);
  return EFI_SUCCESS;
}

EFI_STATUS WndSetParent(GUI_WINDOW* window, GUI_WINDOW* parent) {
  if (!WndIsAlive(window) || !WndIsAlive(parent)) return GUI_STATUS_NO_OBJECT;
  if (IsInside(parent, window)) return EFI_INVALID_PARAMETER;
  if (window->Parent == parent) return EFI_SUCCESS;
  WndUnlinkChild(window->Parent, window);
  window->Rect = WndScreenToClientRect(parent, WndClientToScreenRect(window->Parent, window->Rect));
  window->Parent = parent;
  WndRestack(window, nullptr);
  WndMarkDirty(window);
  return EFI_SUCCESS;
}

GUI_WINDOW* WndFindChild(const GUI_WINDOW* window, uint32_t id) {
  for (GUI_WINDOW& child : ChildrenOf(window)) {
    if (child.Id == id) return &child;
  }
  return nullptr;
}

GUI_WINDOW* WndFindDescendant(const GUI_WINDOW* window, uint32_t id) {
  for (GUI_WINDOW& child : ChildrenOf(window)) {
    if (child.Id == id) return &child;
    if (GUI_WINDOW* found = WndFindDescendant(&child, id)) return found;
  }
  return nullptr;
}

GUI_WINDOW* WndSetCurrentPage(GUI_WINDOW* page) {
  GUI_WINDOW* previous = gWindows.CurrentPage;
  if (page == nullptr) return previous;
  if (previous != nullptr) {
    WndSendId(previous, GUI_MSG_PAGE_DEACTIVATED);
    WndShow(previous, false);
  }
  gWindows.CurrentPage = page;
  WndSendId(page, GUI_MSG_ASSIGN_TAB_ORDER);
  WndBringToTop(page);
  WndShow(page, true);
  WndPostId(gWindows.Desktop, GUI_MSG_PAGE_CHANGED);
  return previous;
}

GUI_WORD WndSetValue(GUI_WINDOW* window, GUI_WORD value) {
  if (window == nullptr) return EFI_INVALID_PARAMETER;
  const GUI_WORD old = window->Value;
  window->Value = value;
  if (value != old) WndPostMessage(window, GUI_MSG_VALUE_CHANGED, value, old);
  return old;
}

GUI_WORD WndSetData(GUI_WINDOW* window, GUI_WORD data) {
  if (window == nullptr) return EFI_INVALID_PARAMETER;
  const GUI_WORD old = window->Data;
  window->Data = data;
  if (data != old) WndPostMessage(window, GUI_MSG_DATA_CHANGED, data);
  return old;
}

GUI_WORD WndGetValue(const GUI_WINDOW* window) {
  return window != nullptr ? window->Value : GUI_WORD(GUI_STATUS_NULL_POINTER);
}

GUI_WORD WndGetData(const GUI_WINDOW* window) { return window != nullptr ? window->Data : GUI_WORD(0); }

GUI_RESULT WndSetText(GUI_WINDOW* window, TextRef text) {
  if (window == nullptr) return EFI_INVALID_PARAMETER;
  return WndSendMessage(window, GUI_MSG_SET_TEXT, text);
}

EFI_STATUS WndGetText(const GUI_WINDOW* window, char16_t* buffer, int32_t size) {
  if (window == nullptr || buffer == nullptr) return GUI_STATUS_NULL_POINTER;
  if (size <= 0) return EFI_BUFFER_TOO_SMALL;
  if (!window->Text) return EFI_NOT_AVAILABLE_YET;
  GuiCopyString(window->Text, buffer, size);
  return EFI_SUCCESS;
}

GUI_RESULT WndGetCaretSize(GUI_WINDOW* window, GUI_SIZE* size) {
  GUI_MESSAGE query = MakeMessage(window, GUI_MSG_GET_CARET_SIZE);
  const GUI_RESULT result = WndDispatch(&query);
  *size = {query.P1.Int(), query.P2.Int()};
  return result;
}

GUI_RESULT WndSetCaretSize(GUI_WINDOW* window, int32_t width, int32_t height) {
  WndSendId(window, GUI_MSG_CARET_REDRAW);
  const GUI_RESULT result = WndSendMessage(window, GUI_MSG_SET_CARET_SIZE, width, height);
  WndSendId(window, GUI_MSG_CARET_REDRAW);
  return result;
}
