// Windows as objects in a tree: creating, destroying, linking and finding them, and the words they hold.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

// Destroying a window does not clear these, so any of them may name a released record.
struct WellKnownWindows {
  GUI_WINDOW* Desktop;
  GUI_WINDOW* AdvancedScreen;
  GUI_WINDOW* EasyScreen;
  GUI_WINDOW* CurrentPage;
  GUI_WINDOW* Modal;
  GUI_WINDOW* Focus;
};
extern constinit WellKnownWindows gWindows;

inline GUI_WINDOW* WndPageOrDesktop() {
  return gWindows.CurrentPage != nullptr ? gWindows.CurrentPage : gWindows.Desktop;
}
inline bool WndIsAlive(const GUI_WINDOW* window) { return window != nullptr && window->Has(GUI_FLAG_IN_USE); }

// The new window lies below its siblings, has handled GUI_MSG_CREATE, and gets its theme from the loop. Null when all
// records are in use, or when there is creation data and the class has no state.
GUI_WINDOW* WndCreate(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                      TextRef text, uint32_t style, uint16_t classId, const void* createData = nullptr);
// Zeroed creation data for other modules, which WndCreate frees. This driver uses CreateData.
void* WndAllocCreateData(uint16_t classId);

// The record keeps its value, data and state until WndCreate takes it again.
EFI_STATUS WndDestroy(GUI_WINDOW* window);
// Releases the records without any message, and without unlinking the window from its parent.
void WndReleaseSubtree(GUI_WINDOW* window);
// WndDestroy without asking anyone, and without repainting.
void WndDestroyUnasked(GUI_WINDOW* window);
// From the lowest, each released before the next is told, so that a child that raises a sibling as it goes (a page
// returning to the page it covered) neither hides one from its end nor tells one twice.
void WndDestroyChildrenUnasked(GUI_WINDOW* window);

EFI_STATUS WndShow(GUI_WINDOW* window, bool show);
EFI_STATUS WndEnable(GUI_WINDOW* window, bool enable);
// It and all its ancestors are shown, each at least partly inside its parent.
bool WndIsVisible(const GUI_WINDOW* window);
// Neither it nor an ancestor below the desktop is disabled.
bool WndIsEnabled(const GUI_WINDOW* window);
// By its own flags: in use, shown, focusable and not disabled.
bool WndIsInteractive(const GUI_WINDOW* window);

// Below the topmost siblings, unless it is topmost itself.
EFI_STATUS WndBringToTop(GUI_WINDOW* window);
// The window stays where it is on the screen.
EFI_STATUS WndSetParent(GUI_WINDOW* window, GUI_WINDOW* parent);
// Returns the child, or null if it is none.
GUI_WINDOW* WndUnlinkChild(GUI_WINDOW* parent, GUI_WINDOW* child);
// Puts a window directly above one of its siblings, or with null below them all. Nothing is repainted.
void WndRestack(GUI_WINDOW* window, GUI_WINDOW* below);

GUI_WINDOW* WndFindChild(const GUI_WINDOW* window, uint32_t id);
GUI_WINDOW* WndFindDescendant(const GUI_WINDOW* window, uint32_t id);

// `for (GUI_WINDOW& child : ChildrenOf(window))` goes from the bottom to the top. The body may destroy or move the
// child it is given, or move another one, as a page that closes raises the page it returns to. While the child keeps
// its place the walk goes on with whatever lies above it now, so that a sibling raised over the rest does not make the
// walk pass them by; a child that has left its place hands on to the one that was above it.
class ChildrenOf {
 public:
  class Iterator {
   public:
    explicit Iterator(GUI_WINDOW* first) : parent_(first != nullptr ? first->Parent : nullptr) {
      for (const GUI_WINDOW* child = first; child != nullptr; child = child->NextSibling) ++remaining_;
      Visit(first, nullptr);
    }
    GUI_WINDOW& operator*() const { return *child_; }
    bool operator==(std::nullptr_t) const { return child_ == nullptr || remaining_ == 0; }
    void operator++() {
      --remaining_;
      if (StayedInPlace()) return Visit(child_->NextSibling, child_);
      GUI_WINDOW* next = next_ == nullptr || IsChild(next_) ? next_ : IsChild(child_) ? child_->NextSibling : nullptr;
      Visit(next, Below(next));
    }

   private:
    bool IsChild(const GUI_WINDOW* window) const { return WndIsAlive(window) && window->Parent == parent_; }
    // Still directly above the sibling that was below it, or still the lowest.
    bool StayedInPlace() const {
      if (parent_ == nullptr || !IsChild(child_)) return false;
      return below_ == nullptr ? parent_->FirstChild == child_ : IsChild(below_) && below_->NextSibling == child_;
    }
    // Only after a change of places, so an ordinary walk stays linear.
    const GUI_WINDOW* Below(const GUI_WINDOW* child) const {
      const GUI_WINDOW* below = nullptr;
      if (parent_ == nullptr || child == nullptr) return below;
      for (const GUI_WINDOW* sibling = parent_->FirstChild; sibling != nullptr && sibling != child;
           sibling = sibling->NextSibling)
        below = sibling;
      return below;
    }
    void Visit(GUI_WINDOW* child, const GUI_WINDOW* below) {
      child_ = child;
      next_ = child != nullptr ? child->NextSibling : nullptr;
      below_ = below;
    }

    const GUI_WINDOW* parent_;
    GUI_WINDOW* child_ = nullptr;
    GUI_WINDOW* next_ = nullptr;
    const GUI_WINDOW* below_ = nullptr;  // when the child was met
    uint32_t remaining_ = 0;             // or children that raise themselves would be met again and again
  };

  explicit ChildrenOf(const GUI_WINDOW* window) : first_(window != nullptr ? window->FirstChild : nullptr) {}
  Iterator begin() const { return Iterator(first_); }
  static std::nullptr_t end() { return nullptr; }

 private:
  GUI_WINDOW* first_;
};

// Hides the old page and shows the new one; null only asks. Returns the old page.
GUI_WINDOW* WndSetCurrentPage(GUI_WINDOW* page);

// A change is posted to the window as GUI_MSG_VALUE_CHANGED or GUI_MSG_DATA_CHANGED. These return the old word.
GUI_WORD WndSetValue(GUI_WINDOW* window, GUI_WORD value);
GUI_WORD WndSetData(GUI_WINDOW* window, GUI_WORD data);
GUI_WORD WndGetValue(const GUI_WINDOW* window);
GUI_WORD WndGetData(const GUI_WINDOW* window);

// Unless its class makes a copy, the window keeps the pointer.
GUI_RESULT WndSetText(GUI_WINDOW* window, TextRef text);
EFI_STATUS WndGetText(const GUI_WINDOW* window, char16_t* buffer, int32_t size);

GUI_RESULT WndGetCaretSize(GUI_WINDOW* window, GUI_SIZE* size);
GUI_RESULT WndSetCaretSize(GUI_WINDOW* window, int32_t width, int32_t height);
