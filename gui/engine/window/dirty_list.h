// Screen rectangles that wait to be painted or flushed: merged where that costs nothing, and served largest first.
#pragma once

#include <cstddef>

#include "record/gui_graphics.h"

// Valid, and empty, when zero.
class DirtyList {
 public:
  static constexpr size_t kCapacity = 2048;

  // Nothing is lost: a full list merges the rectangle with its smallest one.
  friend void WndAddDirtyRect(DirtyList& list, GUI_RECT rect);
  bool TakeLargest(GUI_RECT* rect);
  void Clear() { count_ = 0; }

 private:
  // Takes the entries that `rect` can swallow out of the list and grows it over them. False when one covers it.
  bool Absorb(GUI_RECT& rect);
  void RemoveAt(size_t index);

  size_t count_;
  GUI_RECT rects_[kCapacity];  // by falling area; equal ones in the order they came
};

void WndAddDirtyRect(DirtyList& list, GUI_RECT rect);
