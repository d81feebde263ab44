/*
 * Drives the mouse and checks which window receives what, and in whose coordinates. The tests
 * cover presses that climb to ancestors, double clicks, acceleration, modal windows, capture and
 * hiding the pointer while a key repeats. Most forget earlier messages first, so that the log
 * holds just the gesture in question.
 */
#include "gui/engine/window/tests/window_test.h"

namespace {

using Pointer = WindowTest;

TEST_F(Pointer, AClickArrivesInClientCoordinatesUnlessTheWindowIsDisabled) {
  GUI_WINDOW* frame = Add(1, page_, {60, 40, 400, 400});
  // On the page this window starts at 60 + 40 = 100 and 40 + 60 = 100, so a click at 130, 150
  // arrives as 30, 50.
  Add(2, frame, {40, 60, 100, 100}, GUI_FLAG_CONTROL);
  SettleAndForget();
  const auto kinds = {uint32_t{GUI_MSG_POINTER_ENTER}, uint32_t{GUI_MSG_POINTER_MOVE}, uint32_t{GUI_MSG_BUTTON1_DOWN},
                      uint32_t{GUI_MSG_BUTTON1_UP}};
  machine_->Click(Point{130, 150});
  EXPECT_EQ(
      Received(kinds),
      (Deliveries{
          {2, GUI_MSG_POINTER_ENTER}, {2, GUI_MSG_POINTER_MOVE}, {2, GUI_MSG_BUTTON1_DOWN}, {2, GUI_MSG_BUTTON1_UP}}));
  EXPECT_EQ(Last(GUI_MSG_BUTTON1_UP).value().P1.Int(), 30);
  EXPECT_EQ(Last(GUI_MSG_BUTTON1_UP).value().P2.Int(), 50);
  EXPECT_EQ(FocusId(), 2U);

  gui_->WndEnable(frame, false);
  SettleAndForget();
  machine_->Click(Point{150, 170});
  // Disabling the frame also stops presses on its child. The move still arrives, but no enter,
  // since the pointer never left the window.
  EXPECT_EQ(Received(kinds), (Deliveries{{2, GUI_MSG_POINTER_MOVE}}));
}

TEST_F(Pointer, APressOnALabelClimbsToItsAncestors) {
  Add(2, Add(1, page_, {100, 100, 200, 200}), {0, 0, 50, 50});
  machine_->Click(Point{110, 110});
  EXPECT_EQ(Received({GUI_MSG_NOTIFY_BUTTON_DOWN}),
            (Deliveries{{1, GUI_MSG_NOTIFY_BUTTON_DOWN}, {page_->Id, GUI_MSG_NOTIFY_BUTTON_DOWN}}));
}

TEST_F(Pointer, TwoClicksPairUpOnlyWhenCloseInTimeAndPlace) {
  const struct {
    std::chrono::milliseconds Pause;
    int Travel;
    // 800 ms and 4 pixels still pair up, whereas 900 ms or 5 pixels are too much.
    size_t DoubleClicks;
  } cases[] = {{800ms, 4, 1}, {900ms, 0, 0}, {0ms, 5, 0}};
  int x = 100;
  for (const auto& test : cases) {
    SettleAndForget();
    // Each case starts 100 further right, so its first click cannot pair with the last one of the
    // case before.
    machine_->Click(Point{x += 100, 100});
    machine_->Wait(test.Pause);
    machine_->Move(Point{x + test.Travel, 100});
    machine_->ButtonDown();
    machine_->ButtonUp();
    EXPECT_EQ(Received({GUI_MSG_BUTTON1_DBLCLK}).size(), test.DoubleClicks) << x;
  }
}

TEST_F(Pointer, FastMouseMovementIsAccelerated) {
  const auto travel = [&](int counts) {
    gui_->WndSetPointerPosition(900, 500);
    machine_->Settle();
    machine_->MoveBy(counts, 0);
    return Last(GUI_MSG_POINTER_MOVE).value().P1.Int() - 900;
  };
  const int slow = travel(4);
  ASSERT_GT(slow, 0);
  ASSERT_LT(slow, 24);
  // 80 counts are 20 times 4, and acceleration doubles that. The tolerance is wide because one
  // pixel of rounding in slow counts 40 times here.
  EXPECT_NEAR(travel(80), slow * 20 * 2, 40);
  EXPECT_NEAR(travel(-80), -slow * 20 * 2, 40);
  // The pointer stops at 1919, the last column, however far the mouse moves.
  EXPECT_EQ(travel(2000), 1919 - 900);
}

TEST_F(Pointer, OutsideAModalWindowOnlyMarkedWindowsTakeClicks) {
  GUI_WINDOW* dialog = Add(1, page_, {100, 100, 100, 100});
  Add(2, page_, {300, 100, 100, 100}, GUI_FLAG_VISIBLE | GUI_FLAG_TOPMOST);
  Add(3, page_, {500, 100, 100, 100}, GUI_FLAG_VISIBLE | GUI_FLAG_BESIDE_MODAL);
  machine_->Begin([&] { gui_->WndRunModal(dialog); });
  machine_->Click(Point{350, 150});
  machine_->Click(Point{550, 150});
  // The click on window 2 goes to the dialog instead, as being topmost is not enough. Window 3
  // carries the mark and gets its own.
  EXPECT_EQ(Received({GUI_MSG_BUTTON1_UP}), (Deliveries{{1, GUI_MSG_BUTTON1_UP}, {3, GUI_MSG_BUTTON1_UP}}));
}

TEST_F(Pointer, TheCaptureWindowGetsEverythingForAsLongAsItExists) {
  GUI_WINDOW* handle = Add(1, page_, {100, 100, 10, 10});
  Add(2, page_, {0, 0, 50, 50});
  gui_->WndExchangeHook(handle);
  SettleAndForget();
  machine_->Move(Point{20, 20});
  // The pointer is over window 2, which hears nothing, not even an enter. The capture window gets
  // 20 - 100 = -80.
  EXPECT_EQ(Received({GUI_MSG_POINTER_ENTER, GUI_MSG_POINTER_MOVE}), (Deliveries{{1, GUI_MSG_POINTER_MOVE}}));
  EXPECT_EQ(Last(GUI_MSG_POINTER_MOVE).value().P1.Int(), -80);

  gui_->WndDestroy(handle);
  machine_->Move(Point{30, 30});
  EXPECT_EQ(Last(GUI_MSG_POINTER_MOVE).value().Target->Id, 2U);
}

TEST_F(Pointer, ARepeatingKeyHidesItForAMoment) {
  const ScreenArea around = {1750, 950, 1850, 1050};
  const std::vector<uint32_t> shown = machine_->Frame().Crop(around).Pixels;
  machine_->Press(Key::PageDown);
  // One press alone leaves the pointer visible. The second, coming right after it, hides it until
  // the keys have rested.
  EXPECT_EQ(machine_->Frame().Crop(around).Pixels, shown);
  machine_->Press(Key::PageDown);
  EXPECT_NE(machine_->Frame().Crop(around).Pixels, shown);
  machine_->Wait(70ms);
  EXPECT_EQ(machine_->Frame().Crop(around).Pixels, shown);
}

}  // namespace
