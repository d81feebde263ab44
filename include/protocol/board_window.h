// BOARD_WINDOW_PROTOCOL: switches the memory window onto the board controller's RAM, which holds its fan curves.
#pragma once

#include "lib/protocols.h"

inline constexpr EFI_GUID gBoardWindowProtocolGuid = Guid("1459E2D5-DBCB-4988-92F2-8583F1A38A4A");

inline constexpr uint32_t BOARD_WINDOW_BASE = 0xFE110000;

// The mailbox page is always reachable; the rest only while the window is open.
inline constexpr uint32_t BOARD_WINDOW_MAILBOX = BOARD_WINDOW_BASE + 0x100;

// The controller takes up changed fan settings once it is told of them here.
inline constexpr uint32_t BOARD_WINDOW_FAN_UPDATE = BOARD_WINDOW_BASE + 0x947;
inline constexpr uint8_t BOARD_FAN_CURVES_CHANGED = 0x01;
inline constexpr uint8_t BOARD_FAN_OPTIONS_CHANGED = 0x02;

struct BOARD_WINDOW_PROTOCOL {
  EFI_STATUS (*Switch)(uint32_t base, bool open);
};

// Keeps the window open for a scope. A platform without the protocol is taken to leave it open all the time.
class [[nodiscard]] OpenBoardWindow {
 public:
  OpenBoardWindow() { Switch(true); }
  OpenBoardWindow(const OpenBoardWindow&) = delete;
  OpenBoardWindow& operator=(const OpenBoardWindow&) = delete;
  ~OpenBoardWindow() { Switch(false); }

 private:
  static void Switch(bool open) {
    if (const auto* window = FindProtocol<BOARD_WINDOW_PROTOCOL>(gBoardWindowProtocolGuid)) {
      window->Switch(BOARD_WINDOW_BASE, open);
    }
  }
};
