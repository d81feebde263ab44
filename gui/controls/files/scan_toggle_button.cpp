/*
 * Keeps a button's caption in step with its yes-or-no value. A click or an unmodified Enter or
 * Space flips the value, and the caption follows from the value's change message, so code that
 * sets the value gets the right caption too.
 */
#include "gui/controls/files/scan_toggle_button.h"

#include "gui/engine/window/window.h"

namespace {

void ShowCaption(GUI_WINDOW& button) {
  WndSetText(&button, StateOf<SCAN_TOGGLE_DATA>(button).Captions[button.Value.Bool() ? 1 : 0]);
}

void Toggle(GUI_WINDOW& button) {
  if (!button.Has(GUI_FLAG_DISABLED)) WndSetValue(&button, !button.Value.Bool());
}

GUI_RESULT ScanToggleButtonProc(GUI_MESSAGE& message) {
  GUI_WINDOW& button = *message.Target;
  switch (message.Id) {
    case GUI_MSG_VALUE_CHANGED: ShowCaption(button); break;
    case GUI_MSG_BUTTON1_UP: Toggle(button); break;
    case GUI_MSG_KEY:
      // P2 has to be 0, so Space with Shift held does not flip the button.
      if ((message.P1 == GUI_KEY_ENTER || message.P1 == GUI_KEY_SPACE) && message.P2 == 0) Toggle(button);
      break;
    default: break;
  }
  return GUI_RESULT_PASS_TO_BASE;
}

}  // namespace

extern constexpr WindowClass kScanToggleButtonClass =
    DefineClass<SCAN_TOGGLE_DATA, GUI_CLASS_IMAGE_BUTTON>(ScanToggleButtonProc);

void CtlMakeScanToggle(GUI_WINDOW* button, TextRef whileBrowsing, TextRef whileScanning) {
  if (button == nullptr) return;
  WndChangeClass(button, GUI_CLASS_SCAN_TOGGLE_BUTTON);
  // This state belongs to the class set just above, so it can be filled only now. No value changes
  // here, hence the caption is shown directly.
  StateOf<SCAN_TOGGLE_DATA>(*button) = {{whileBrowsing, whileScanning}};
  ShowCaption(*button);
}
