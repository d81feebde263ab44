#include "gui/engine/window/dirty_list.h"

#include <algorithm>
#include <cstdint>

namespace {

int64_t Area(const GUI_RECT& rect) { return int64_t{rect.Width()} * rect.Height(); }

bool Touch(const GUI_RECT& a, const GUI_RECT& b) {
  return a.Left <= b.Right && b.Left <= a.Right && a.Top <= b.Bottom && b.Top <= a.Bottom;
}

bool WorthMerging(const GUI_RECT& a, const GUI_RECT& b) { return Touch(a, b) && Area(a.Union(b)) <= Area(a) + Area(b); }

}  // namespace

void WndAddDirtyRect(DirtyList& list, GUI_RECT rect) {
  if (!rect.HasArea() || !list.Absorb(rect)) return;
  if (list.count_ == DirtyList::kCapacity) rect = rect.Union(list.rects_[--list.count_]);
  size_t index = list.count_++;
  for (; index > 0 && Area(list.rects_[index - 1]) < Area(rect); --index) list.rects_[index] = list.rects_[index - 1];
  list.rects_[index] = rect;
}

bool DirtyList::TakeLargest(GUI_RECT* rect) {
  if (count_ == 0) return false;
  *rect = rects_[0];
  RemoveAt(0);
  return true;
}

bool DirtyList::Absorb(GUI_RECT& rect) {
  for (bool grew = true; grew;) {
    grew = false;
    for (size_t i = 0; i < count_;) {
      if (rects_[i].Contains(rect)) return false;
      if (WorthMerging(rects_[i], rect)) {
        rect = rect.Union(rects_[i]);
        RemoveAt(i);
        grew = true;
      } else {
        ++i;
      }
    }
  }
  return true;
}

void DirtyList::RemoveAt(size_t index) {
  std::copy(rects_ + index + 1, rects_ + count_, rects_ + index);
  --count_;
}
