// Where windows are: moving and resizing them, and the way between client and screen coordinates.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

// A place among the siblings. It is the word that other modules pass and that GUI_MSG_ZORDER_CHANGED carries.
struct ZOrder {
  GUI_WORD Place;

  static constexpr ZOrder Keep() { return {0}; }
  static constexpr ZOrder Top() { return {-1}; }
  static constexpr ZOrder Bottom() { return {1}; }
  static ZOrder Above(GUI_WINDOW* sibling) { return {sibling}; }
  constexpr bool operator==(const ZOrder& other) const { return Place.Raw == other.Place.Raw; }
};

// Null keeps the position or the size. The window learns of each change by a posted message.
EFI_STATUS WndSetPlacement(GUI_WINDOW* window, ZOrder order, const GUI_POINT* position, const GUI_SIZE* size);
// Shorthands for WndSetPlacement.
void WndSetPosition(GUI_WINDOW* window, int32_t x, int32_t y);
void WndSetSize(GUI_WINDOW* window, int32_t width, int32_t height);
void WndSetBounds(GUI_WINDOW* window, int32_t x, int32_t y, int32_t width, int32_t height);

// For dragging: no message, and the display is updated at once.
EFI_STATUS WndMoveTo(GUI_WINDOW* window, int32_t x, int32_t y);
// Follows a change of resolution.
void WndRescale(GUI_WINDOW* window);
// The same for one length.
int32_t RescaleX(int32_t x);
int32_t RescaleY(int32_t y);

// All zero for a null window.
void WndGetClientRect(const GUI_WINDOW* window, GUI_RECT* rect);
void WndGetSize(const GUI_WINDOW* window, GUI_SIZE* size);
// Of the window that a message or a paint context begins with.
int32_t GetWindowWidth(const GUI_WINDOW* const* record);
int32_t GetWindowHeight(const GUI_WINDOW* const* record);

GUI_POINT WndClientToScreenPoint(const GUI_WINDOW* window, GUI_POINT point);
GUI_POINT WndScreenToClientPoint(const GUI_WINDOW* window, GUI_POINT point);
GUI_RECT WndClientToScreenRect(const GUI_WINDOW* window, GUI_RECT rect);
GUI_RECT WndScreenToClientRect(const GUI_WINDOW* window, GUI_RECT rect);
void WndClientToScreenXY(const GUI_WINDOW* window, int32_t x, int32_t y, GUI_POINT* point);
void WndScreenToClientXY(const GUI_WINDOW* window, int32_t x, int32_t y, GUI_POINT* point);

// The whole window in screen coordinates.
inline GUI_RECT WndScreenRect(const GUI_WINDOW* window) { return WndClientToScreenRect(window, window->ClientRect()); }
