#include "gui/engine/window/message_loop.h"

#include <utility>

#include "gui/engine/lifecycle/lifecycle.h"
#include "gui/engine/lifecycle/run_state.h"
#include "gui/engine/window/class_registry.h"
#include "gui/engine/window/focus.h"
#include "gui/engine/window/internal.h"
#include "gui/engine/window/paint.h"
#include "gui/engine/window/tree.h"
#include "record/gui_message_ids.h"

namespace {

// How the main loop tells the engine of an exit code; success for none.
EFI_STATUS ExitStatus(GUI_EXIT_CODE code) {
  switch (code) {
    case GUI_EXIT_SAVE_AND_EXIT: return EFI_NOT_STARTED;
    case GUI_EXIT_DISCARD_AND_EXIT: return EFI_ALREADY_STARTED;
    case GUI_EXIT_SAVE_AND_STAY: return EFI_ABORTED;
    default: return EFI_SUCCESS;
  }
}

// The engine has work of its own between two calls of the main loop, but only for the advanced screen.
bool EngineWantsTurn() { return gWindows.AdvancedScreen != nullptr && gWindows.AdvancedScreen->Has(GUI_FLAG_VISIBLE); }

}  // namespace

EFI_STATUS WndGetMessage(GUI_MESSAGE* message) {
  *message = {};
  if (!IsMessageQueueStarted()) return EFI_NOT_READY;
  WndPollPointer();
  PollKeyboard();
  if (TakeQueuedMessage(message)) return message->Id == GUI_MSG_QUIT ? GUI_RESULT_QUIT : EFI_SUCCESS;
  if (TakeDueTimer(message) || TakePaintWork(message)) return EFI_SUCCESS;

  WndSendId(gWindows.Desktop, GUI_MSG_COMMIT_DIRTY);
  WaitForAnyEvent();
  return GUI_STATUS_FAILED;
}

EFI_STATUS WndPumpUntilIdle() {
  for (;;) {
    GUI_MESSAGE message;
    if (const EFI_STATUS status = WndGetMessage(&message); status != EFI_SUCCESS) return status;
    WndDispatch(&message);
  }
}

void WndRunUntilQuit() {
  while (WndPumpUntilIdle() == GUI_STATUS_FAILED) WndSendId(gWindows.Desktop, GUI_MSG_NONE);
}

GUI_RESULT WndRunModal(GUI_WINDOW* window) {
  if (window == nullptr) return EFI_INVALID_PARAMETER;
  // The caller reads the outcome from the record after the window is gone.
  const bool wasReserved = ReserveWindowRecord(window, true);
  GUI_WINDOW* outer = gWindows.Modal;
  GUI_WINDOW* focus = gWindows.Focus;

  WndShow(outer, false);
  WndBringToTop(window);
  WndSendId(window, GUI_MSG_ACTIVATE);
  WndShow(window, true);
  gWindows.Modal = window;
  WndRepaintAll();

  WndRunUntilQuit();

  WndRepaintAll();
  WndShow(outer, true);
  gWindows.Modal = outer;
  // A question row hands over to the engine next, which may be busy for a while before the loop paints again.
  if (WndIsClass(focus, GUI_CLASS_QUESTION_ROW)) WndInvalidate(gWindows.AdvancedScreen, nullptr, /*now=*/true);
  const GUI_RESULT result = WndSetFocus(focus);
  ReserveWindowRecord(window, wasReserved);
  return result;
}

EFI_STATUS WndRunMessageLoop() {
  if (gWindows.Desktop == nullptr) return EFI_NOT_READY;
  if (gRunState.EngineLeft) {
    GuiRetakeScreen();
    return EFI_VOLUME_CORRUPTED;
  }
  do {
    const EFI_STATUS stop = WndPumpUntilIdle();
    if (stop == EFI_NOT_READY) return stop;
    if (stop == GUI_RESULT_QUIT && gRunState.ExitCode != GUI_EXIT_NONE) {
      return ExitStatus(std::exchange(gRunState.ExitCode, GUI_EXIT_NONE));
    }
  } while (!EngineWantsTurn());
  return std::exchange(gRunState.ModeSwitched, false) ? EFI_VOLUME_CORRUPTED : EFI_SUCCESS;
}
