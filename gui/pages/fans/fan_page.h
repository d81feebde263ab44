// The fan page: a tab for each fan, with that fan's questions, readings and curve.
#pragma once

#include <cstdint>

#include "uefi/base.h"

enum GUI_FAN_PAGE_WINDOW : uint32_t {
  GUI_WND_FAN_TAB_LIST = 0xB0001000,
  GUI_WND_FAN_TUNE_ALL = 0xB0001100,
  GUI_WND_FAN_APPLY_DIALOG = 0xB0001101,
  GUI_WND_FAN_APPLY_LIST = 0xB0001102,
  GUI_WND_FAN_APPLY_OK = 0xB0001103,
  GUI_WND_FAN_APPLY_CANCEL = 0xB0001104,
  GUI_WND_FAN_SAVE_PROFILE = 0xB0001200,
  GUI_WND_FAN_LOAD_PROFILE = 0xB0001201,
  GUI_WND_FAN_CHART = 0xB0002004,
  GUI_WND_FAN_QUESTION = 0xB0005000,  // plus the question's index on the fan's form
  GUI_WND_FAN_READOUT = 0xB0006000,   // plus the question's index on the readout form
};

enum GUI_FAN_PAGE_MESSAGE : uint32_t {
  GUI_MSG_FAN_PANEL_CLEAR = 0xD0004,
  GUI_MSG_FAN_APPLY_TO = 0xD000A,  // P1 has a bit for each fan that is to be like the current one
};

// The questions that the page knows by their place on a fan's form.
enum FAN_QUESTION : uint32_t {
  FAN_QUESTION_TEMPERATURE = 0,
  FAN_QUESTION_SPEED = 1,
  FAN_QUESTION_WARNING = 3,
  FAN_QUESTION_MODE = 4,
  FAN_QUESTION_OPTION = 5,    // its value is also part of the curve
  FAN_QUESTION_SELECTOR = 6,  // and so is this one's index
};

// EFI_ALREADY_STARTED while it is the current page.
EFI_STATUS OpenFanControlPage();
