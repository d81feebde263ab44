/*
 * Starts and stops the window system; both ways first reset the shared window pointers, timers and
 * input state, and the stop then takes window pool, painting, message queue and styles down in
 * reverse order.
 */
#include "gui/engine/window/window_system.h"

#include "gui/engine/window/class_registry.h"
#include "gui/engine/window/internal.h"
#include "gui/engine/window/tree.h"
#include "lib/result.h"

namespace {

void ResetInputAndTimers() {
  gWindows = {};
  ResetTimers();
  ResetGuards();
  ResetKeyboard();
  ResetPointerInput();
  ResetPointerImage();
}

}  // namespace

EFI_STATUS WndStart() {
  ResetInputAndTimers();
  RETURN_IF_ERROR(StartStyles());
  RETURN_IF_ERROR(StartMessageQueue());
  RETURN_IF_ERROR(StartPainting());
  return StartWindowPool();
}

void WndStop() {
  ResetInputAndTimers();
  StopWindowPool();
  StopPainting();
  StopMessageQueue();
  StopStyles();
  WndFreeClasses();
  ClearWaitSet();
}
