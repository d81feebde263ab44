// A picture that the pointer drags around its parent or, once it is locked, clicks.
#pragma once

#include <cstdint>

#include "gui/controls/drag.h"
#include "record/gui_window.h"

enum GUI_PICTURE_MESSAGE : uint32_t {
  GUI_MSG_PICTURE_SET_TAG = 1601,
  GUI_MSG_PICTURE_SET_LOCKED = 1602,
};

struct PICTURE_BUTTON_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_PICTURE_BUTTON;

  int32_t Tag = 0;  // the owner's
  bool Locked = false;
  bool Dragging = false;
  GUI_POINT GrabPoint{};
  PointerGrab Grab{};
};

// The caption shows only when there is no image.
GUI_WINDOW* CtlCreatePictureButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                   uint32_t imageId, TextRef caption);
