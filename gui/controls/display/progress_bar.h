// A bar that fills as its value word grows. Its text, if any, is a print format for the value. The data word becomes 1
// at the maximum.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

enum GUI_PROGRESS_MESSAGE : uint32_t {
  GUI_MSG_PROGRESS_STEP = 1856,
  GUI_MSG_PROGRESS_SET_STEP = 1857,
  GUI_MSG_PROGRESS_SET_VALUE = 1858,
  GUI_MSG_PROGRESS_SET_RANGE = 1859,   // P1 minimum, P2 maximum
  GUI_MSG_PROGRESS_SET_COLORS = 1860,  // 0 keeps: P1 bar, P2 trough, P3 frame
};

struct PROGRESS_BAR_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_PROGRESS_BAR;

  int32_t Value = 0;
  int32_t Minimum = 0;
  int32_t Maximum = 0;
  int32_t Step = 0;
  GUI_COLOUR BarColour = 0;
  GUI_COLOUR TroughColour = 0;
  GUI_COLOUR FrameColour = 0;
  bool Vertical = false;  // fills from the bottom
};

// From 0 to 100.
GUI_WINDOW* CtlCreateProgressBar(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height);
