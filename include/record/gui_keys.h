// Keys, shift states and pointer buttons as window messages carry them.
#pragma once

#include <cstdint>

// P1 of GUI_MSG_KEY is the UEFI scan code above the character. The arrow keys double as navigation directions.
constexpr uint32_t GuiKeyWord(uint16_t scanCode, char16_t character) { return uint32_t{scanCode} << 16 | character; }
constexpr uint16_t GuiKeyScanCode(uint64_t key) { return static_cast<uint16_t>(key >> 16); }
constexpr char16_t GuiKeyCharacter(uint64_t key) { return static_cast<char16_t>(key); }

enum GUI_KEY : uint32_t {
  GUI_KEY_NONE = 0,  // a modifier alone
  GUI_KEY_BACKSPACE = 8,
  GUI_KEY_TAB = 9,
  GUI_KEY_ENTER = 13,
  GUI_KEY_SHIFT_TAB = 15,
  GUI_KEY_SPACE = 32,
  GUI_KEY_UP = 0x10000,
  GUI_KEY_DOWN = 0x20000,
  GUI_KEY_RIGHT = 0x30000,
  GUI_KEY_LEFT = 0x40000,
  GUI_KEY_HOME = 0x50000,
  GUI_KEY_END = 0x60000,
  GUI_KEY_INSERT = 0x70000,
  GUI_KEY_DELETE = 0x80000,
  GUI_KEY_PAGE_UP = 0x90000,
  GUI_KEY_PAGE_DOWN = 0xA0000,
  GUI_KEY_F1 = 0xB0000,
  GUI_KEY_F2 = 0xC0000,
  GUI_KEY_F3 = 0xD0000,
  GUI_KEY_F4 = 0xE0000,
  GUI_KEY_F5 = 0xF0000,
  GUI_KEY_F6 = 0x100000,
  GUI_KEY_F7 = 0x110000,
  GUI_KEY_F8 = 0x120000,
  GUI_KEY_F9 = 0x130000,
  GUI_KEY_F10 = 0x140000,
  GUI_KEY_F11 = 0x150000,
  GUI_KEY_F12 = 0x160000,
  GUI_KEY_ESCAPE = 0x170000,
};

// P2 of GUI_MSG_KEY: the UEFI shift state without its valid bit.
enum GUI_MODIFIER : uint32_t {
  GUI_MOD_RIGHT_SHIFT = 0x01,
  GUI_MOD_LEFT_SHIFT = 0x02,
  GUI_MOD_RIGHT_CTRL = 0x04,
  GUI_MOD_LEFT_CTRL = 0x08,
  GUI_MOD_RIGHT_ALT = 0x10,
  GUI_MOD_LEFT_ALT = 0x20,
  GUI_MOD_RIGHT_LOGO = 0x40,
  GUI_MOD_LEFT_LOGO = 0x80,
  GUI_MOD_SHIFT = GUI_MOD_RIGHT_SHIFT | GUI_MOD_LEFT_SHIFT,
  GUI_MOD_CTRL = GUI_MOD_RIGHT_CTRL | GUI_MOD_LEFT_CTRL,
  GUI_MOD_ALT = GUI_MOD_RIGHT_ALT | GUI_MOD_LEFT_ALT,
};

// P3 of the pointer messages.
enum GUI_BUTTON : uint32_t {
  GUI_BUTTON_SECONDARY = 0x1,  // button 0
  GUI_BUTTON_PRIMARY = 0x2,    // button 1
  GUI_BUTTON_THIRD = 0x4,      // button 2
  GUI_BUTTON_ANY = 0x7,
  GUI_BUTTON_ABSOLUTE_DEVICE = 0x8000,  // no button: the position comes from a touch screen or a tablet
};

enum GUI_POINTER_SHAPE : uint32_t {
  GUI_POINTER_ARROW = 0,
  GUI_POINTER_HAND = 1,
  GUI_POINTER_BUSY = 2,
  GUI_POINTER_DRAG = 3,
  GUI_POINTER_TEXT = 5,
  GUI_POINTER_CUSTOM = 11,  // a page chooses the image
  GUI_POINTER_SHAPE_COUNT = 12,
};
