// The loop that feeds the windows, its nested levels, and the events it sleeps on.
#pragma once

#include "record/gui_window.h"

// One step, which serves the first of: queued input and messages, due timers, painting, flushing. Success comes with
// a message to dispatch; otherwise GUI_RESULT_QUIT, or GUI_STATUS_FAILED after a wait of about a millisecond.
EFI_STATUS WndGetMessage(GUI_MESSAGE* message);

void WndRunUntilQuit();
// Returns GUI_STATUS_FAILED once idle, or GUI_RESULT_QUIT, in which case the quit is used up.
EFI_STATUS WndPumpUntilIdle();

// Runs until the window posts GUI_MSG_QUIT, as dialogs do when they are destroyed. Its record stays readable until the
// caller next creates a window. Returns the result of restoring the focus.
GUI_RESULT WndRunModal(GUI_WINDOW* window);

// The main loop. It reports the user's way out as EFI_NOT_STARTED (save and exit), EFI_ALREADY_STARTED (discard and
// exit) or EFI_ABORTED (save and stay), and that the engine must redraw as EFI_VOLUME_CORRUPTED.
EFI_STATUS WndRunMessageLoop();

// Makes the event end the loop's idle wait. EFI_INVALID_PARAMETER when it already does.
EFI_STATUS CtlRegisterEvent(EFI_EVENT event);
// Must precede closing a registered event.
void CtlUnregisterEvent(EFI_EVENT event);

// A pool block of another module that owns an event of the wait set.
struct GUI_EVENT_OBJECT {
  struct INTERFACE {
    void* Reserved[2];
    EFI_STATUS (*Release)(INTERFACE* self);
  };

  INTERFACE* Interface;
  EFI_EVENT Event;
};
EFI_STATUS CtlDestroyEventObject(GUI_EVENT_OBJECT* object);
