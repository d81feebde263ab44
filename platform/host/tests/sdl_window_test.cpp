// Runs under Xvfb, with xdotool as the user.
#include "platform/host/app/window.h"

#include <SDL.h>

#include <cstdio>

#include "lib/protocols.h"
#include "tests/harness/machine.h"
#include "uefi/absolute_pointer.h"

namespace {

struct Received {
  std::vector<EFI_KEY_DATA> Keys;
  std::vector<Point> Clicks;
};

// The firmware's side: takes note of keys and clicks until Escape, or until it has waited too long.
void Listen(Received& received) {
  auto* keyboard = FindProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gEfiSimpleTextInputExProtocolGuid);
  auto* tablet = FindProtocol<EFI_ABSOLUTE_POINTER_PROTOCOL>(gEfiAbsolutePointerProtocolGuid);
  // CreateEvent fills the null slot below, so index 0 from the wait means that the timer ran out,
  // which ends the loop.
  EFI_EVENT events[] = {nullptr, tablet->WaitForInput, keyboard->WaitForKeyEx};
  gBS->CreateEvent(EVT_TIMER, 0, nullptr, nullptr, &events[0]);
  gBS->SetTimer(events[0], TimerRelative, 60'000 * EFI_TIMER_TICKS_PER_MILLISECOND);
  size_t index = 0;
  uint32_t buttons = 0;
  while (gBS->WaitForEvent(std::size(events), events, &index) == EFI_SUCCESS && index != 0) {
    EFI_ABSOLUTE_POINTER_STATE state{};
    while (tablet->GetState(tablet, &state) == EFI_SUCCESS) {
      // A press raises the button mask and a release lowers it: 0 to 1 is noted as a click, 1 to 0
      // is not.
      if (std::exchange(buttons, state.ActiveButtons) < state.ActiveButtons)
        received.Clicks.emplace_back(state.CurrentX, state.CurrentY);
    }
    EFI_KEY_DATA key{};
    // The wait may have ended for the tablet, so having no key here is normal and leads back to
    // waiting.
    if (keyboard->ReadKeyStrokeEx(keyboard, &key) != EFI_SUCCESS) continue;
    if (key.Key.ScanCode == SCAN_ESC) break;
    received.Keys.push_back(key);
  }
  // Pushed after Escape and after a timeout alike, so the window gets a quit event either way.
  SDL_Event quit{.type = SDL_QUIT};
  SDL_PushEvent(&quit);
}

TEST(Window, TakesKeysAndClicksAtAnySize) {
  Machine machine({.ScreenModes = {{1920, 1080}}});
  Received received;
  machine.Begin([&] { Listen(received); });

  host::Window window;
  // At 960 by 640 the picture is half its size, with 50 rows of border above it.
  FILE* user = popen(
      "xdotool search --sync --onlyvisible --name 'Virtual Board' windowsize --sync %1 960 640 windowfocus --sync %1 "
      "sleep 1 mousemove --window %1 100 250 click 1 && xdotool key Q ctrl+F6 Escape",
      "r");
  window.Run(machine);
  EXPECT_EQ(pclose(user), 0);

  // The scale is 960 / 1920 = 0.5, so x = 100 / 0.5 = 200 and y = (250 - 50) / 0.5 = 400.
  EXPECT_EQ(received.Clicks, (std::vector<Point>{{200, 400}}));
  // Listen does not record the Escape that ends it. Stopping here on a wrong count keeps the
  // indexing below in range.
  ASSERT_EQ(received.Keys.size(), 2U);
  EXPECT_EQ(received.Keys[0].Key.UnicodeChar, u'Q');
  EXPECT_EQ(received.Keys[1].Key.ScanCode, SCAN_F6);
  EXPECT_EQ(received.Keys[1].KeyState.KeyShiftState, EFI_SHIFT_STATE_VALID | EFI_LEFT_CONTROL_PRESSED);
}

}  // namespace
