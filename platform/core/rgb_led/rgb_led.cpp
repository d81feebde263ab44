// Drives the board's RGB lighting controller.
#include "protocol/rgb_led.h"

#include "lib/hardware.h"
#include "lib/module.h"
#include "lib/protocols.h"
#include "platform/board/rgb_lighting.h"

namespace {

EFI_STATUS GetInfo(RGB_LED_INFO* info) {
  if (info == nullptr) return EFI_INVALID_PARAMETER;
  info->FormId = kLightingFormId;
  return EFI_SUCCESS;
}

EFI_STATUS SetColor(uint32_t rgb) {
  IoWrite32(RGB_COLOR_PORT, rgb & RGB_COLOR_MASK);
  return EFI_SUCCESS;
}

EFI_STATUS SetEffect(uint8_t effect) {
  if (effect > RGB_EFFECT_OFF) return EFI_INVALID_PARAMETER;
  IoWrite8(RGB_EFFECT_PORT, effect);
  return EFI_SUCCESS;
}

constexpr RGB_LED_PROTOCOL kLeds = {GetInfo, SetColor, SetEffect};

}  // namespace

EFI_STATUS ModuleMain() { return InstallProtocol(gRgbLedProtocolGuid, &kLeds); }
