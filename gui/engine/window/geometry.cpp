#include "gui/engine/window/geometry.h"

#include "gui/engine/lifecycle/display.h"
#include "gui/engine/window/messages.h"
#include "gui/engine/window/paint.h"
#include "gui/engine/window/tree.h"
#include "record/gui_message_ids.h"

namespace {

// Where the point (0, 0) of the window's client coordinates is on the screen.
GUI_POINT ScreenOffset(const GUI_WINDOW* window) {
  GUI_POINT offset = {};
  for (; window != nullptr; window = window->Parent) {
    offset.X += window->Rect.Left - window->Origin.X;
    offset.Y += window->Rect.Top - window->Origin.Y;
  }
  return offset;
}

void ApplyZOrder(GUI_WINDOW* window, ZOrder order) {
  if (order == ZOrder::Top()) {
    WndBringToTop(window);
  } else {
    WndRestack(window, order == ZOrder::Bottom() ? nullptr : order.Place.As<GUI_WINDOW*>());
  }
}

int32_t Scale(int32_t value, uint32_t to, uint32_t from) {
  return from != 0 ? static_cast<int32_t>(int64_t{value} * to / from) : value;
}

}  // namespace

EFI_STATUS WndSetPlacement(GUI_WINDOW* window, ZOrder order, const GUI_POINT* position, const GUI_SIZE* size) {
  if (window == nullptr) return EFI_INVALID_PARAMETER;
  GUI_RECT& rect = window->Rect;
  WndInvalidate(window->Parent, &rect);
  if (order != ZOrder::Keep()) {
    ApplyZOrder(window, order);
    WndPostMessage(window, GUI_MSG_ZORDER_CHANGED, order.Place);
  }
  if (position != nullptr) {
    rect = GUI_RECT::At(position->X, position->Y, rect.Width(), rect.Height());
    WndPostMessage(window, GUI_MSG_MOVED, position->X, position->Y);
  }
  if (size != nullptr) {
    rect = GUI_RECT::At(rect.Left, rect.Top, size->Width, size->Height);
    WndPostMessage(window, GUI_MSG_RESIZED, size->Width, size->Height);
  }
  WndInvalidate(window);
  return EFI_SUCCESS;
}

void WndSetPosition(GUI_WINDOW* window, int32_t x, int32_t y) {
  const GUI_POINT position = {x, y};
  WndSetPlacement(window, ZOrder::Keep(), &position, nullptr);
}

void WndSetSize(GUI_WINDOW* window, int32_t width, int32_t height) {
  const GUI_SIZE size = {width, height};
  WndSetPlacement(window, ZOrder::Keep(), nullptr, &size);
}

void WndSetBounds(GUI_WINDOW* window, int32_t x, int32_t y, int32_t width, int32_t height) {
  const GUI_POINT position = {x, y};
  const GUI_SIZE size = {width, height};
  WndSetPlacement(window, ZOrder::Keep(), &position, &size);
}

EFI_STATUS WndMoveTo(GUI_WINDOW* window, int32_t x, int32_t y) {
  if (window == nullptr) return EFI_INVALID_PARAMETER;
  const GUI_RECT from = window->Rect;
  const GUI_RECT to = GUI_RECT::At(x, y, from.Width(), from.Height());
  window->Rect = to;
  if (from.Overlaps(to)) {
    const GUI_RECT both = from.Union(to);
    WndInvalidate(window->Parent, &both, /*now=*/true);
  } else {
    WndInvalidate(window->Parent, &from, /*now=*/true);
    WndInvalidate(window->Parent, &to, /*now=*/true);
  }
  return EFI_SUCCESS;
}

void WndRescale(GUI_WINDOW* window) {
  if (window == nullptr || PreviousScreenSize().Width == 0 || PreviousScreenSize().Height == 0) return;
  WndSetBounds(window, RescaleX(window->Rect.Left), RescaleY(window->Rect.Top), RescaleX(window->Width()),
               RescaleY(window->Height()));
}

int32_t RescaleX(int32_t x) { return Scale(x, CurrentScreenSize().Width, PreviousScreenSize().Width); }
int32_t RescaleY(int32_t y) { return Scale(y, CurrentScreenSize().Height, PreviousScreenSize().Height); }

void WndGetClientRect(const GUI_WINDOW* window, GUI_RECT* rect) {
  if (rect != nullptr) *rect = window != nullptr ? window->ClientRect() : GUI_RECT{};
}

void WndGetSize(const GUI_WINDOW* window, GUI_SIZE* size) {
  if (size != nullptr) *size = window != nullptr ? window->Rect.Size() : GUI_SIZE{};
}

int32_t GetWindowWidth(const GUI_WINDOW* const* record) {
  return record != nullptr && *record != nullptr ? (*record)->Width() : 0;
}

int32_t GetWindowHeight(const GUI_WINDOW* const* record) {
  return record != nullptr && *record != nullptr ? (*record)->Height() : 0;
}

GUI_POINT WndClientToScreenPoint(const GUI_WINDOW* window, GUI_POINT point) {
  const GUI_POINT offset = ScreenOffset(window);
  return {point.X + offset.X, point.Y + offset.Y};
}

GUI_POINT WndScreenToClientPoint(const GUI_WINDOW* window, GUI_POINT point) {
  const GUI_POINT offset = ScreenOffset(window);
  return {point.X - offset.X, point.Y - offset.Y};
}

GUI_RECT WndClientToScreenRect(const GUI_WINDOW* window, GUI_RECT rect) {
  const GUI_POINT offset = ScreenOffset(window);
  return rect.Offset(offset.X, offset.Y);
}

GUI_RECT WndScreenToClientRect(const GUI_WINDOW* window, GUI_RECT rect) {
  const GUI_POINT offset = ScreenOffset(window);
  return rect.Offset(-offset.X, -offset.Y);
}

void WndClientToScreenXY(const GUI_WINDOW* window, int32_t x, int32_t y, GUI_POINT* point) {
  if (point != nullptr) *point = WndClientToScreenPoint(window, {x, y});
}

void WndScreenToClientXY(const GUI_WINDOW* window, int32_t x, int32_t y, GUI_POINT* point) {
  if (point != nullptr) *point = WndScreenToClientPoint(window, {x, y});
}
