// Where a control puts its text and its icon, and how it draws its border.
#pragma once

#include <cstdint>

// Image buttons: P1 for the text, P2 for the icon. Text blocks: P1 for the text, P3 turns word wrap on.
inline constexpr uint32_t GUI_MSG_BUTTON_SET_LAYOUT = 537;

// One horizontal and one vertical value, combined with |. Any other value centres. An image button aligns its text to
// a start point, which an aligned icon moves along.
enum GUI_ALIGN : uint8_t {
  GUI_ALIGN_LEFT = 0x01,
  GUI_ALIGN_RIGHT = 0x02,
  GUI_ALIGN_CENTER = 0x03,
  GUI_ALIGN_BEFORE_START = 0x04,  // icons only: just left of the start point
  GUI_ALIGN_TOGETHER = 0x05,      // for both: icon and text are centred as one
  GUI_ALIGN_TOP = 0x10,
  GUI_ALIGN_BOTTOM = 0x20,
  GUI_ALIGN_MIDDLE = 0x30,
  GUI_ALIGN_KEEP = 0xFF,  // image buttons only
};

constexpr uint8_t HorizontalAlignment(uint32_t alignment) { return alignment & 0x0F; }
constexpr uint8_t VerticalAlignment(uint32_t alignment) { return alignment & 0xF0; }

// P4 of GUI_MSG_SET_STATE_BORDER, for buttons and text blocks.
enum GUI_BORDER_STYLE : uint8_t { GUI_BORDER_FRAME = 0, GUI_BORDER_UNDERLINE = 1 };
