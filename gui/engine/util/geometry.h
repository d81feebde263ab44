// Number and rectangle helpers in the form that plug-ins get them. GUI_RECT's own members are handier inside the
// driver.
#pragma once

#include "record/gui_graphics.h"

constexpr int32_t UtilAbs(int32_t value) { return static_cast<int32_t>(value < 0 ? -int64_t{value} : value); }
constexpr int32_t UtilSquare(int32_t value) { return static_cast<int32_t>(int64_t{value} * value); }
// Where something of size `inner` starts when it is centred in `outer`.
constexpr int32_t UtilCenterOffset(int32_t outer, int32_t inner) {
  return static_cast<int32_t>((int64_t{outer} - inner) / 2);
}

bool UtilPointInRect(const GUI_RECT* rect, int32_t x, int32_t y);
void UtilSetRect(GUI_RECT* rect, int32_t x, int32_t y, int32_t width, int32_t height);
void UtilOffsetRect(GUI_RECT* rect, int32_t dx, int32_t dy);
void UtilInflateRect(GUI_RECT* rect, int32_t dx, int32_t dy);
// False, and nothing written, when the two do not overlap. `result` may be null.
bool UtilIntersectRect(GUI_RECT* result, const GUI_RECT* a, const GUI_RECT* b);
bool UtilUnionRect(GUI_RECT* result, const GUI_RECT* a, const GUI_RECT* b);
void UtilClearRect(GUI_RECT* rect);
// True only for the cleared rectangle, whose four coordinates are all 0.
bool UtilIsRectEmpty(const GUI_RECT* rect);
int32_t UtilRectWidth(const GUI_RECT* rect);
int32_t UtilRectHeight(const GUI_RECT* rect);
void GuiRect64To32(GUI_RECT* result, const GUI_RECT64* rect);
void GuiRect32To64(GUI_RECT64* result, const GUI_RECT* rect);
