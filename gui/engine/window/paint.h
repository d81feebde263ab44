// From a change to the display: windows are invalidated, the loop has them paint into the back buffer, and the painted
// rectangles are flushed.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

// Has the window repainted at the next idle step, so that a burst of changes costs one repaint. Null is the desktop.
void WndMarkDirty(GUI_WINDOW* window);
// `rect` is in client coordinates; null is the whole window. With `now` it is on the display when this returns.
// GUI_STATUS_REFUSED for a window that is not visible, GUI_STATUS_OUT_OF_RANGE when the rectangle is clipped away.
EFI_STATUS WndInvalidate(GUI_WINDOW* window, const GUI_RECT* rect = nullptr, bool now = false);
// Drops whatever was pending for one repaint of the whole screen.
void WndRepaintAll();
void WndClearDirtySubtree(GUI_WINDOW* window);
// The same as WndRepaintAll, but at once, and no window stays dirty.
void WndRepaintAllNow();

void WndPaintTree(GUI_WINDOW* window, const GUI_RECT& rect);
// The desktop calls this for every rectangle it paints: it is the only way painted pixels reach the display.
void WndScheduleFlush(const GUI_RECT& screenRect);
// Sends part of the screen bitmap to the display, with the pointer over it.
void WndFlushRect(const GUI_RECT& screenRect);

// What the window and its ancestors leave visible of its client area, in screen coordinates.
GUI_RECT WndVisibleArea(const GUI_WINDOW* window);
// Fills a context for a GUI_MSG_PAINT. False when nothing of the rectangle is visible.
bool WndBeginPaint(const GUI_MESSAGE* message, GUI_PAINT_CONTEXT* context);
// The same from a pool of 16, for other modules.
GUI_PAINT_CONTEXT* WndAcquirePaintContext(const GUI_MESSAGE* message);
EFI_STATUS WndReleasePaintContext(GUI_PAINT_CONTEXT* context);

// The back buffer and the screen bitmap, at the current resolution.
EFI_STATUS CreateScreenBitmaps();
void FreeScreenBitmaps();
GUI_BITMAP* WndBackBuffer();
// What the display shows, without the pointer.
GUI_BITMAP* WndScreenBitmap();
