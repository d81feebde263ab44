// The base of every clickable control. It turns Enter, Space and the primary button into GUI_MSG_NOTIFY_CLICKED and
// keeps a copy of its caption; painting is left to the classes derived from it.
#pragma once

#include <cstdint>

#include "gui/controls/alignment.h"
#include "gui/controls/drag.h"
#include "record/gui_window.h"

enum GUI_BUTTON_MESSAGE : uint32_t {
  GUI_MSG_BUTTON_SET_CHECKED = 1537,  // P1 shows the selected look
  GUI_MSG_BUTTON_GET_CHECKED = 1548,
  GUI_MSG_BUTTON_SET_ALT_CLICK = 1551,  // P1: only keys and double clicks report, as GUI_MSG_NOTIFY_ALT_CLICKED
};

struct PUSH_BUTTON_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_PUSH_BUTTON;

  uint8_t TextAlignment = 0;  // GUI_ALIGN
  uint8_t IconAlignment = 0;
  GUI_BORDER_STYLE BorderStyle = GUI_BORDER_FRAME;
  bool AltClick = false;
  GUI_SIZE IconSize{};          // of a radio button; 0 is the image's own
  char16_t* Caption = nullptr;  // owned; read it through ButtonCaption
  PointerGrab Grab{};
};

// The button's own copy, in the current language. Null when it has no caption.
char16_t* ButtonCaption(GUI_WINDOW& button);
// Zero for a null text. It measures a text of any length, as WndDrawText draws it.
GUI_SIZE CaptionSize(const char16_t* caption, const GUI_TEXT_STYLE& style);
