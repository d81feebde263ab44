// GUI_CLASS_MAIN_FRAME, the root screen of the advanced mode. It is also the door to the setup engine: what it does not
// handle itself is shown to the engine's host callback before the base class gets it.
#pragma once

#include <cstdint>

// A click on any other id from GUI_WND_ADV_BACK up goes to the engine as ENGINE_REQ_BUTTON_COMMAND.
enum GUI_ADVANCED_WINDOW_ID : uint32_t {
  GUI_WND_ADV_BACK = 0xA100C100,
  GUI_WND_ADV_MODE_SWITCH = 0xA100C101,
  GUI_WND_ADV_LANGUAGE = 0xA100C102,
  GUI_WND_ADV_UPDATE = 0xA100C103,
  GUI_WND_ADV_FAN_PAGE = 0xA100C104,
  GUI_WND_ADV_SEARCH = 0xA100C10C,
  GUI_WND_ADV_HELP = 0xA100C114,
  GUI_WND_HELP_PANEL = 0xA100CA01,
  GUI_WND_CARD_PANEL = 0xA100CB00,
};
