#include "platform/core/tuning/board_window.h"

#include "lib/hardware.h"
#include "platform/board/board_controller.h"
#include "protocol/board_window.h"

namespace {

constexpr uint16_t kIndexPort = 0x4E;
constexpr uint16_t kDataPort = 0x4F;
constexpr uint8_t kDeviceSelect = 0x07;

uint8_t ExchangeRegister(uint8_t index, uint8_t value) {
  IoWrite8(kIndexPort, index);
  const uint8_t previous = IoRead8(kDataPort);
  IoWrite8(kDataPort, value);
  return previous;
}

// The caller may be in the middle of something with another logical device.
EFI_STATUS Switch(uint32_t base, bool open) {
  if (base != BOARD_WINDOW_BASE) return EFI_UNSUPPORTED;
  const uint8_t device = ExchangeRegister(kDeviceSelect, BoardController::kWindowDevice);
  ExchangeRegister(BoardController::kActivate, open ? 1 : 0);
  ExchangeRegister(kDeviceSelect, device);
  return EFI_SUCCESS;
}

constexpr BOARD_WINDOW_PROTOCOL kProtocol{Switch};

}  // namespace

EFI_STATUS InstallBoardWindow() { return InstallProtocol(gBoardWindowProtocolGuid, &kProtocol); }
