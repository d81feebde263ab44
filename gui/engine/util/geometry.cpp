/*
 * Wraps GUI_RECT's members in plain functions that accept null pointers: a null rectangle makes a
 * change do nothing and a question answer false or 0, except that it counts as empty.
 */
#include "gui/engine/util/geometry.h"

bool UtilPointInRect(const GUI_RECT* rect, int32_t x, int32_t y) { return rect != nullptr && rect->Contains(x, y); }

void UtilSetRect(GUI_RECT* rect, int32_t x, int32_t y, int32_t width, int32_t height) {
  if (rect != nullptr) *rect = GUI_RECT::At(x, y, width, height);
}

void UtilOffsetRect(GUI_RECT* rect, int32_t dx, int32_t dy) {
  if (rect != nullptr) *rect = rect->Offset(dx, dy);
}

void UtilInflateRect(GUI_RECT* rect, int32_t dx, int32_t dy) {
  if (rect != nullptr) *rect = rect->Inflated(dx, dy);
}

bool UtilIntersectRect(GUI_RECT* result, const GUI_RECT* a, const GUI_RECT* b) {
  // Returns before writing, so the caller's result keeps its old value when there is no overlap.
  if (a == nullptr || b == nullptr || !a->Overlaps(*b)) return false;
  if (result != nullptr) *result = a->Intersection(*b);
  return true;
}

// Unlike the intersection, this does not ask for an overlap; it fails only for a null input.
bool UtilUnionRect(GUI_RECT* result, const GUI_RECT* a, const GUI_RECT* b) {
  if (a == nullptr || b == nullptr) return false;
  if (result != nullptr) *result = a->Union(*b);
  return true;
}

void UtilClearRect(GUI_RECT* rect) {
  if (rect != nullptr) *rect = {};
}

// A rectangle of zero width at 5, 5 is not empty here, because its coordinates differ from 0.
bool UtilIsRectEmpty(const GUI_RECT* rect) { return rect == nullptr || *rect == GUI_RECT{}; }

int32_t UtilRectWidth(const GUI_RECT* rect) { return rect != nullptr ? rect->Width() : 0; }

int32_t UtilRectHeight(const GUI_RECT* rect) { return rect != nullptr ? rect->Height() : 0; }

// Each coordinate is simply narrowed, so the values must fit in 32 bits.
void GuiRect64To32(GUI_RECT* result, const GUI_RECT64* rect) {
  if (result == nullptr || rect == nullptr) return;
  *result = {static_cast<int32_t>(rect->Left), static_cast<int32_t>(rect->Top), static_cast<int32_t>(rect->Right),
             static_cast<int32_t>(rect->Bottom)};
}

void GuiRect32To64(GUI_RECT64* result, const GUI_RECT* rect) {
  if (result != nullptr && rect != nullptr) *result = {rect->Left, rect->Top, rect->Right, rect->Bottom};
}
