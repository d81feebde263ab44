// The progress dialog: up to eight lines of text, a bar, an Abort button that turns into Ok, and optionally a log and
// more lines below. Besides its own messages it takes those of the progress bar, GUI_MSG_GET_VALUE and
// GUI_MSG_SET_VALUE_QUIET.
#pragma once

#include <cstdint>

#include "record/gui_dialog.h"
#include "record/gui_window.h"

enum GUI_PROGRESS_DIALOG_WINDOW : uint32_t {
  GUI_WND_PROGRESS_DIALOG = 0x80FD,
  GUI_WND_PROGRESS_DIALOG_BAR = 32922,
  GUI_WND_PROGRESS_DIALOG_BUTTON = 32923,
  GUI_WND_PROGRESS_DIALOG_LOG = 32924,
};

enum GUI_PROGRESS_DIALOG_MESSAGE : uint32_t {
  GUI_MSG_PROGDLG_SET_LINE = 1925,        // P1 text, P2 line of the upper text
  GUI_MSG_PROGDLG_FINISH = 1926,          // P1 PROGRESS_STATE
  GUI_MSG_PROGDLG_SET_BUSY = 1927,        // P1 on: no button, no pointer, and input is swallowed
  GUI_MSG_PROGDLG_FINISHED = 1928,        // to the owner: P1 the dialog's id, P2 PROGRESS_STATE
  GUI_MSG_PROGDLG_RUN = 1929,             // P1 worker, P2 its context, P3 the dialog will run modally
  GUI_MSG_PROGDLG_SET_LINE_COUNT = 1930,  // P1 2 to 8, P2 PROGRESS_ALIGNMENT
  GUI_MSG_PROGDLG_SET_LOG = 1931,         // P1 lines kept, P2 rows shown; both 0 for no log
  GUI_MSG_PROGDLG_LOG_LINE = 1932,        // P1 text
  GUI_MSG_PROGDLG_SET_TEXTS = 1933,       // P1 upper text, P2 lower text; a missing one stays as it is
};

// The dialog's data word.
enum PROGRESS_STATE : uint32_t {
  PROGRESS_RUNNING = 0,
  PROGRESS_DONE = 1,
  PROGRESS_ABORTED = 2,
  PROGRESS_STARTING = 3,  // during the worker's first call
};

enum PROGRESS_ALIGNMENT : uint32_t {
  PROGRESS_ALIGN_CENTER = 0,
  PROGRESS_ALIGN_LEFT = 1,
  PROGRESS_ALIGN_RIGHT = 2,
  PROGRESS_ALIGN_MASK = 0xF,
};

// Calls the worker once, then whenever the loop is idle, until the user dismisses the dialog. The worker ends its work
// with GUI_MSG_PROGDLG_FINISH or by filling the bar. EFI_ABORTED unless it got that far.
EFI_STATUS CtlRunProgressDialog(TextRef text, TextRef title, GUI_PROGRESS_WORKER worker, void* context);

// Modeless: the caller drives the dialog and destroys it. The second form gives the focus back to the advanced screen.
GUI_WINDOW* CtlCreateProgressDialog(TextRef text, TextRef title);
GUI_WINDOW* CtlOpenProgressDialog(TextRef text, TextRef title, TextRef lowerText, TextRef barText);
