// The messages with which a theme restyles the option-selection dialog and the popup list.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

// Every parameter is a style index, or GUI_STYLE_KEEP.
enum GUI_POPUP_STYLE_MESSAGE : uint32_t {
  GUI_MSG_POPUP_SET_BACKGROUNDS = 0x20B4C,  // selected, hovered, even and odd rows
  GUI_MSG_POPUP_SET_TEXTS = 0x20B4D,        // selected, hovered, normal and disabled rows; in Out, the header
  GUI_MSG_POPUP_SET_ICONS = 0x20B4E,        // selected, hovered and all other rows
  GUI_MSG_POPUP_SET_BORDERS = 0x20B4F,      // the frame, the separator
};

// The popups have no pressed look, and keep their header, separator and odd rows in that state's words.
inline constexpr GUI_STATE kPopupExtrasState = GUI_STATE_PRESSED;

// Takes any message; GUI_RESULT_PASS_TO_BASE for all but those above.
GUI_RESULT PopupHandleStyleMessage(GUI_MESSAGE& message);

// The backgrounds of the selected row and of even and odd rows, as the theme wants them. 0 is none.
struct PopupRowBackgrounds {
  uint16_t Selected;
  uint16_t Even;
  uint16_t Odd;
};
PopupRowBackgrounds ThemedPopupRowBackgrounds();

// The engine's character cell, in design pixels.
inline constexpr int32_t kPopupCharacterWidth = 12;
inline constexpr int32_t kPopupLineHeight = 31;

// Until the layout fits the popup to its content.
inline constexpr GUI_SIZE kPopupInitialSize = {1024, 768};
