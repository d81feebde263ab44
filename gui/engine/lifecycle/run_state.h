// What holds for one run of the graphical setup, from GuiInitialize to GuiShutdown.
#pragma once

#include <cstdint>

#include "protocol/gui_toolkit.h"

#include "record/gui_message_ids.h"

struct GUI_RUN_STATE {
  GUI_START_MODE StartMode;  // GUI_START_NORMAL, or anything else for the stand-alone update tool

  // Raised by the desktop; the message loop reports each to the engine and clears it.
  GUI_EXIT_CODE ExitCode;
  bool EngineLeft;    // the engine borrowed the screen, which must be taken again (GuiRetakeScreen)
  bool ModeSwitched;  // the advanced-mode screen came up

  bool Entering;            // GUI_MSG_ENGINE_ENTER is being handled
  bool Entered;             // it has been handled at least once
  bool EasyShown;           // the easy-mode screen is the current root
  uint32_t NextModeSwitch;  // milliseconds; switches before then are dropped
};

// All zero outside a run.
extern constinit GUI_RUN_STATE gRunState;
