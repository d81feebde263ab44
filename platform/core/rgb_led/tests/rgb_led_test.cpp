#include "protocol/rgb_led.h"

#include <gmock/gmock.h>

#include "lib/protocols.h"
#include "platform/board/rgb_controller.h"
#include "tests/harness/machine.h"

TEST(RgbLed, ColoursAndKnownEffectsReachTheController) {
  const Machine machine({.StopAfter = "RgbLedService"});
  const auto* leds = FindProtocol<RGB_LED_PROTOCOL>(gRgbLedProtocolGuid);
  const RgbController& controller = machine.Board().Get<RgbController>();

  leds->SetColor(0x123456);
  leds->SetColor(0xFF00FF00);
  EXPECT_THAT(controller.ColorHistory(), testing::ElementsAre(0x123456, 0x00FF00));

  EXPECT_EQ(leds->SetEffect(RGB_EFFECT_WAVE), EFI_SUCCESS);
  EXPECT_EQ(leds->SetEffect(RGB_EFFECT_OFF + 1), EFI_INVALID_PARAMETER);
  EXPECT_EQ(controller.Effect(), RGB_EFFECT_WAVE);
}
