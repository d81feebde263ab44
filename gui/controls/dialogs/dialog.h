// GUI_CLASS_DIALOG, the base of every modal window: its frame, close button, focus and layout helpers.
//
// A dialog leaves its outcome in its own window record and destroys itself, which ends WndRunModal. The record stays
// readable until the next window is created. A derived class that paints calls its base first.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

// Also the id of a page's Back button. Esc is reported as a click on it, even where the theme shows no such button.
inline constexpr uint32_t GUI_WND_DIALOG_CLOSE_BUTTON = 0x1900000;

enum GUI_DIALOG_MESSAGE : uint32_t {
  GUI_MSG_DIALOG_SET_FLAG = 547,    // for themes; the flag is raised by P1 0
  GUI_MSG_DIALOG_QUERY_KIND = 620,  // for themes; answers GUI_DIALOG_KIND
  GUI_MSG_DIALOG_BUILD_CLOSE_BUTTON = 2327,
};
inline constexpr uint32_t GUI_DIALOG_KIND = 16;

// What a dialog with Ok and Cancel leaves in its value or data word.
enum GUI_DIALOG_OUTCOME : uint32_t { GUI_DIALOG_ACCEPTED = 0, GUI_DIALOG_CANCELLED = 1 };

struct DIALOG_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_DIALOG;

  GUI_WINDOW* DefaultFocus;  // gets the focus at every activation
  bool Flag;
  bool CloseRequested;  // while another window was the modal one
};

// On the current page, else the desktop, at the theme's smallest size. The class's layout then fits and centres it.
GUI_WINDOW* CtlCreateDialog(uint32_t id, TextRef title, uint16_t classId, const void* createData = nullptr);
// The same, and runs it. Returns the released record, or null when there was no window to be had.
GUI_WINDOW* CtlRunDialog(uint32_t id, TextRef title, uint16_t classId, const void* createData = nullptr);

// What the frame leaves for the content, in client coordinates.
GUI_RESULT CtlGetDialogClientRect(GUI_WINDOW* dialog, GUI_RECT* rect);
GUI_RECT DialogContentRect(GUI_WINDOW& dialog);
// Makes room for content of that many screen pixels, but no less than the theme's minimum.
EFI_STATUS CtlFitAndCenterDialog(GUI_WINDOW* dialog, GUI_SIZE content);
// The size that the content rectangle will have after CtlFitAndCenterDialog, for layouts that centre themselves.
GUI_SIZE DialogFittedContentSize(GUI_WINDOW& dialog, GUI_SIZE content);
// The content width at which the title is shown whole.
int32_t DialogTitleWidth(const GUI_WINDOW& dialog);
// The most that fits on the screen.
GUI_SIZE DialogLargestContentSize(GUI_WINDOW& dialog);
// How much larger a dialog is than its content.
GUI_SIZE DialogFrameSize(GUI_WINDOW& dialog);

void DialogSetDefaultFocus(GUI_WINDOW& dialog, GUI_WINDOW* child);

GUI_RESULT CtlCreateDialogCloseButton(GUI_WINDOW* dialog);
