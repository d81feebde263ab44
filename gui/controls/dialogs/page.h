// GUI_CLASS_PAGE, the base of the full-screen pages. A page is current from its creation until it is destroyed, by Esc,
// the Back button (GUI_WND_DIALOG_CLOSE_BUTTON) or a mode button. Its window text is its title.
#pragma once

#include <cstdint>

#include "gui/controls/dialogs/dialog.h"
#include "record/gui_window.h"

struct PAGE_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_PAGE;

  GUI_WINDOW* SavedFocus;    // as the page found it
  GUI_WINDOW* ReturnTarget;  // becomes current when the page goes
  GUI_WINDOW* DefaultFocus;  // set by a derived page; without one the Back button gets the focus
};

// GUI_WND_PAGE_TITLE as the title plate of themes from 21 on.
GUI_WINDOW* CtlCreatePageTitle(GUI_WINDOW* page, TextRef text);
