// What the files of the window system share among themselves.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui/engine/window/messages.h"
#include "record/gui_window.h"

// window_pool.cpp
EFI_STATUS StartWindowPool();
void StopWindowPool();
// Keeps WndCreate away from the record, even once it is released. Returns whether it already was.
bool ReserveWindowRecord(const GUI_WINDOW* window, bool reserve);

// message_queue.cpp
EFI_STATUS StartMessageQueue();
void StopMessageQueue();
bool IsMessageQueueStarted();
// The next quit, or message for a window that still exists.
bool TakeQueuedMessage(GUI_MESSAGE* message);
// For a record that is used again: what was posted to its last owner is not for the new one.
void DropQueuedMessages(const GUI_WINDOW* window);

// timers.cpp
void ResetTimers();
bool TakeDueTimer(GUI_MESSAGE* message);

// paint.cpp
EFI_STATUS StartPainting();
void StopPainting();
// The next rectangle to paint or, when all are painted, to flush.
bool TakePaintWork(GUI_MESSAGE* message);

// screen.cpp
void CopyBackBufferToScreen(const GUI_RECT& rect);

// styles.cpp
EFI_STATUS StartStyles();
void StopStyles();

// wait_set.cpp
void WaitForAnyEvent();
void ClearWaitSet();

// guard.cpp
void ResetGuards();

// keyboard.cpp
void ResetKeyboard();
void PollKeyboard();

// pointer_input.cpp
void ResetPointerInput();
void WndPollPointer();

// pointer_image.cpp
void ResetPointerImage();
bool IsPointerShown();
struct PointerImage {
  const GUI_BITMAP* Bitmap;  // null while the pointer is not drawn
  GUI_RECT Rect;
};
PointerImage CurrentPointerImage();

// commands.cpp
void RunGlobalCommand(GUI_MESSAGE& message);
