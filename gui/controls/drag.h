// Moving a window with the primary button, and holding the pointer while a button is down.
#pragma once

#include "record/gui_window.h"

// A draggable window passes this every message that it does not handle itself, GUI_MSG_DESTROY included. The window
// gets GUI_MSG_NOTIFY_DRAG_BEGIN (P1, P2 the grab point), _MOVE and _END. True when the message was acted on.
bool CtlHandleWindowDrag(GUI_MESSAGE* message);
bool CtlIsDragging(const GUI_WINDOW* window);

// Part of a control's state: the pointer capture from a press to its release. Release it on GUI_MSG_DESTROY too.
struct PointerGrab {
  GUI_WINDOW* Saved;

  void Take(GUI_WINDOW& window);
  // Gives the capture back, if the window still has it.
  void Release(GUI_WINDOW& window);
};
