// A thumb on a track between two arrows. When the loop is next idle, the parent gets GUI_MSG_NOTIFY_SELECTION with
// the value that the user chose; values that the program sets are not reported.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

enum GUI_SCROLL_BAR_PART : uint32_t {
  GUI_WND_SCROLL_THUMB = 0x1000,
  GUI_WND_SCROLL_FAR_ARROW = 0x1001,
  GUI_WND_SCROLL_NEAR_ARROW = 0x1002,
  GUI_WND_SCROLL_PAGE_FAR = 0x1003,  // these two are no windows, but the track on either side of the thumb
  GUI_WND_SCROLL_PAGE_NEAR = 0x1004,
};

// Other modules pass this too. The creator fills in the images.
struct SCROLL_BAR_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_SCROLL_BAR;

  int32_t Value = 0;
  int32_t Minimum = 0;
  int32_t Maximum = 0;
  int32_t Step = 0;
  int32_t Page = 0;
  GUI_RECT Track{};  // where the thumb's centre moves
  bool Vertical = false;
  struct Art {
    uint32_t Track;
    uint32_t Thumb;
    uint32_t FarArrow;  // at the right or bottom end
    uint32_t FarArrowActive;
    uint32_t NearArrow;
    uint32_t NearArrowActive;
  } Images{};
};
static_assert(sizeof(SCROLL_BAR_DATA) == 64);

// It is as thick as its arrows. Null settings make a vertical bar from 0 to 100.
GUI_WINDOW* CtlCreateScrollBar(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t length,
                               SCROLL_BAR_DATA* settings);
// The minimum becomes 0 and the step 1, whatever is passed. A value out of range or an empty page changes nothing.
void CtlSetScrollBarState(GUI_WINDOW* bar, int32_t value, int32_t minimum, int32_t maximum, int32_t step, int32_t page);
// After writing to the bar's state.
void ScrollBarPlaceThumb(GUI_WINDOW* bar);
