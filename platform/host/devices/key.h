// Keys as a person names them.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "uefi/text_input.h"

// The scan code in the upper half, the character in the lower one.
enum class Key : uint32_t {
  Backspace = CHAR_BACKSPACE,
  Tab = CHAR_TAB,
  Enter = CHAR_CARRIAGE_RETURN,
  Space = u' ',
  Plus = u'+',
  Minus = u'-',
  Up = SCAN_UP << 16,
  Down = SCAN_DOWN << 16,
  Right = SCAN_RIGHT << 16,
  Left = SCAN_LEFT << 16,
  Home = SCAN_HOME << 16,
  End = SCAN_END << 16,
  Insert = SCAN_INSERT << 16,
  Delete = SCAN_DELETE << 16,
  PageUp = SCAN_PAGE_UP << 16,
  PageDown = SCAN_PAGE_DOWN << 16,
  F1 = SCAN_F1 << 16,
  F2 = SCAN_F2 << 16,
  F3 = SCAN_F3 << 16,
  F4 = SCAN_F4 << 16,
  F5 = SCAN_F5 << 16,
  F6 = SCAN_F6 << 16,
  F7 = SCAN_F7 << 16,
  F8 = SCAN_F8 << 16,
  F9 = SCAN_F9 << 16,
  F10 = SCAN_F10 << 16,
  F11 = SCAN_F11 << 16,
  F12 = SCAN_F12 << 16,
  Escape = SCAN_ESC << 16,
  Pause = SCAN_PAUSE << 16,
};

enum class Modifier : uint32_t {
  None = 0,
  Shift = EFI_LEFT_SHIFT_PRESSED,
  Ctrl = EFI_LEFT_CONTROL_PRESSED,
  Alt = EFI_LEFT_ALT_PRESSED,
  Logo = EFI_LEFT_LOGO_PRESSED,
};

constexpr Modifier operator|(Modifier a, Modifier b) {
  return static_cast<Modifier>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}

namespace host {

struct Keystroke {
  Key Pressed;
  Modifier Held = Modifier::None;
};

// Reads "F10", "Ctrl+F6", "Alt+f" or "+". Names ignore case; a single character stands for itself.
std::optional<Keystroke> ParseKeystroke(std::string_view text);

}  // namespace host
