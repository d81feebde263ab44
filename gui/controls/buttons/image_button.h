// The styled button of nearly every page: a background image, an icon, a caption and a border for each state.
#pragma once

#include <cstdint>

#include "gui/controls/buttons/push_button.h"
#include "record/gui_window.h"

enum GUI_IMAGE_BUTTON_MESSAGE : uint32_t {
  GUI_MSG_BUTTON_SET_OFFSET = 1541,             // P1, P2 start point of icon and caption
  GUI_MSG_IMAGE_BUTTON_SET_WRAP = 1542,         // P1 GUI_CAPTION_WRAP, for a caption that does not fit
  GUI_MSG_IMAGE_BUTTON_SET_MODE = 1543,         // P1 GUI_IMAGE_MODE of the background, P2 a word that is only kept
  GUI_MSG_IMAGE_BUTTON_SET_BORDER_SIZE = 1544,  // P1, P2 size of the frame; 0 is the button's
  GUI_MSG_IMAGE_BUTTON_SET_NAV_REPORT = 1546,   // P1 turns the GUI_MSG_NOTIFY_NAV_ messages on
  GUI_MSG_BUTTON_SET_NOTIFY_VALUE = 1547,
  GUI_MSG_IMAGE_BUTTON_SET_ICON_MODE = 1549,  // P1 GUI_ICON_MODE
  GUI_MSG_IMAGE_BUTTON_GET_KEY_INDEX = 1550,  // answers the key glyph's index, or -1 in 32 bits

  // To the parent.
  GUI_MSG_BUTTON_HOVER_NOTICE = 0x10457,  // P1 the hover value; 0 when the pointer or the focus has left
  GUI_MSG_NOTIFY_NAV_KEY = 593,           // sent: P1 id, P2 key, with the tabs as right and left; answer 0 to take it
  GUI_MSG_NOTIFY_NAV_RIGHT = 0x104B3,     // these three: an arrow key would have moved the focus onto the button
  GUI_MSG_NOTIFY_NAV_LEFT = 0x104B5,
  GUI_MSG_NOTIFY_NAV_UP_DOWN = 0x104B8,
};

enum GUI_ICON_MODE : uint16_t {
  GUI_ICON_NATURAL = 0,
  GUI_ICON_FILL = 1,           // stretched over the button
  GUI_ICON_FILL_LONG_SIDE = 2  // stretched along the icon's longer side only
};

enum GUI_CAPTION_WRAP : uint8_t {
  GUI_WRAP_NONE = 0,
  GUI_WRAP_AT_FIRST_BLANK = 1,
  GUI_WRAP_EVENLY = 2,  // at the blank that leaves the longer of the two lines shortest
};

struct IMAGE_BUTTON_DATA {
  static constexpr uint16_t kClass = GUI_CLASS_IMAGE_BUTTON;

  GUI_IMAGE_MODE BackgroundMode = GUI_IMAGE_MODE_DEFAULT;
  int32_t ModeWord = 0;
  GUI_ICON_MODE IconMode = GUI_ICON_NATURAL;
  GUI_POINT Start{};
  GUI_SIZE BorderSize{};
  GUI_WORD HoverValue{};
  GUI_CAPTION_WRAP Wrap = GUI_WRAP_NONE;
  bool ReportNavigation = false;
  int8_t KeyIndex = 0;  // -1 unless it shows a key glyph
};

// Follow with WndChangeClass for a button of a derived class.
GUI_WINDOW* CtlCreateImageButtonEx(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height,
                                   TextRef caption);
GUI_WINDOW* CtlCreateImageButton(uint32_t id, GUI_WINDOW* parent, int32_t x, int32_t y, int32_t width, int32_t height);

// Turns the blank of a one-line caption that leaves the longer line shortest in that style into a line break. False,
// and the caption as it was, when it has no blank or already more than one line.
bool BreakCaptionEvenly(char16_t* caption, const GUI_TEXT_STYLE& style);

// The answer to GUI_MSG_PAINT, for derived classes that paint more.
void PaintButton(const GUI_MESSAGE& message);
