/*
 * Checks the message loop: modal loops inside each other, posted and late messages, timers,
 * quitting and guards. Posts only queue a message, and it arrives when the machine settles, waits
 * or pumps. Several tests therefore change something between the post and the delivery.
 */
#include "gui/engine/window/tests/window_test.h"

namespace {

using Loop = WindowTest;
constexpr GUI_BOX kBox = {100, 100, 300, 200};
// Posted messages wait in a ring of 4096 entries, of which one always stays free.
constexpr int kPostedRoom = 4095;

TEST_F(Loop, NestedModalsEndOneAtATimeWhileTimersRunAndHotKeysRest) {
  GUI_WINDOW* behind = Add(1, page_, kBox, GUI_FLAG_CONTROL);
  GUI_WINDOW* outer = Add(2, page_, kBox, GUI_FLAG_FOCUSABLE);
  GUI_WINDOW* inner = Add(3, page_, kBox, GUI_FLAG_FOCUSABLE);
  gui_->WndSetFocus(behind);
  gui_->WndSetTimer(behind, 50);

  std::vector<uint64_t> outcomes;
  intercept_ = [&](GUI_MESSAGE& message) {
    GUI_WINDOW* window = message.Target;
    if (message.Id == kPing) {
      auto* dialog = message.P1.As<GUI_WINDOW*>();
      // Has to be posted before the modal loop starts, because the next line returns only once
      // that loop has quit. The nested loop delivers it, and the dialog takes the focus.
      gui_->WndPostMessage(dialog, GUI_MSG_REACTIVATE, 0, 0);
      gui_->WndRunModal(dialog);
      // Read after the dialog was destroyed, so its record must stay untouched until the modal
      // call has returned.
      outcomes.push_back(dialog->Value);
    } else if (message.Id == GUI_MSG_REACTIVATE) {
      gui_->WndSetFocus(window);
    } else if (message.Id == GUI_MSG_NOTIFY_ESCAPE) {
      window->Value = window->Id * 100;
      gui_->WndDestroy(window);
      Add(9, page_, kBox, 0);  // would take the record that was just released
      // Ends the innermost loop only, so each Escape closes one dialog.
      gui_->WndPostMessage(nullptr, GUI_MSG_QUIT, 0, 0);
    }
    return message.Id == GUI_CMD_OPEN_FAN_PAGE;
  };
  for (GUI_WINDOW* dialog : {outer, inner}) {
    // The second ping is handled inside the modal loop of the first, which nests the two dialogs.
    gui_->WndPostMessage(behind, kPing, dialog, 0);
    SettleAndForget();
  }
  EXPECT_FALSE(gui_->WndIsVisible(outer));

  machine_->Wait(500ms);
  // 500 ms at 50 ms each is ten ticks, give or take one, although the timer belongs to a window
  // behind both dialogs.
  EXPECT_NEAR(Received({GUI_MSG_TIMER}).size(), 10, 1);
  machine_->Press(Key::F6);
  EXPECT_EQ(Received({GUI_CMD_OPEN_FAN_PAGE, GUI_MSG_NOTIFY_KEY}), (Deliveries{{page_->Id, GUI_MSG_NOTIFY_KEY}}));

  machine_->Press(Key::Escape);
  EXPECT_EQ(outcomes, std::vector<uint64_t>{300});
  EXPECT_EQ(FocusId(), 2U);
  machine_->Press(Key::Escape);
  EXPECT_EQ(outcomes, (std::vector<uint64_t>{300, 200}));
  EXPECT_EQ(FocusId(), 1U);
}

TEST_F(Loop, PostedMessagesComeInOrderAndAheadOfLateOnesUntilTheQueueIsFull) {
  std::vector<uint64_t> arrived;
  intercept_ = [&](GUI_MESSAGE& message) {
    if (message.Id == kPing) arrived.push_back(message.P1);
    return false;
  };
  GUI_MESSAGE late = {};
  late.Id = kPing;
  // Posted first but numbered last. The ring delivers 0 to 4094, then this brings 4095, so each
  // value equals its position. It takes no room in the ring either.
  late.P1 = kPostedRoom;
  gui_->WndPostMessageToLate(page_, &late);
  for (int i = 0; i < kPostedRoom; ++i) ASSERT_EQ(gui_->WndPostMessage(page_, kPing, i, 0), EFI_SUCCESS);
  EXPECT_EQ(gui_->WndPostMessage(page_, kPing, 0, 0), EFI_VOLUME_FULL);
  machine_->Settle();
  ASSERT_EQ(arrived.size(), kPostedRoom + 1U);
  for (size_t i = 0; i < arrived.size(); ++i) ASSERT_EQ(arrived[i], i);
}

// Each child gets its copy while the queue has room, from the topmost down, and the first post that finds the queue
// full is what the caller hears.
TEST_F(Loop, APostToTheChildrenReachesEachChildThatFitsAndAnswersTheFirstFailure) {
  GUI_WINDOW* parent = Add(1, page_, kBox);
  for (uint32_t id = 2; id <= 5; ++id) Add(id, parent, kBox);
  GUI_MESSAGE ping = {};
  ping.Id = kPing;
  ping.Target = parent;
  ASSERT_EQ(gui_->WndPostToChildren(&ping), EFI_SUCCESS);
  machine_->Settle();
  // A new child goes to the front of the list, so the copies arrive from the last one added to the
  // first.
  EXPECT_EQ(Received({kPing}), (Deliveries{{5, kPing}, {4, kPing}, {3, kPing}, {2, kPing}}));
  SettleAndForget();

  // Room for two more.
  for (int i = 0; i < kPostedRoom - 2; ++i) ASSERT_EQ(gui_->WndPostMessage(page_, kPing + 1, 0, 0), EFI_SUCCESS);
  // The fillers use another id and leave two places, which go to 5 and 4. Child 3 is the first to
  // fail.
  EXPECT_EQ(gui_->WndPostToChildren(&ping), EFI_VOLUME_FULL);
  // Posting to the children must not leave the caller's message aimed at one of them.
  EXPECT_EQ(ping.Target, parent);
  machine_->Settle();
  EXPECT_EQ(Received({kPing}), (Deliveries{{5, kPing}, {4, kPing}}));
}

TEST_F(Loop, AMessageForADestroyedWindowDoesNotReachTheNextOwnerOfItsRecord) {
  GUI_WINDOW* gone = Add(1, page_, kBox);
  gui_->WndPostMessage(gone, kPing, 0, 0);
  gui_->WndDestroy(gone);
  // The new window gets the very same record, so its address alone cannot tell whom the waiting
  // message was for.
  ASSERT_EQ(Add(2, page_, kBox), gone);
  machine_->Settle();
  EXPECT_EQ(Received({kPing}), Deliveries{});
}

TEST_F(Loop, PumpingUsesUpAQuit) {
  gui_->WndPostMessage(nullptr, GUI_MSG_QUIT, 0, 0);
  // The first call consumes the quit, so the second finds none and answers differently.
  EXPECT_EQ(machine_->Call(gui_->WndPumpUntilIdle), GUI_RESULT_QUIT);
  EXPECT_EQ(machine_->Call(gui_->WndPumpUntilIdle), GUI_STATUS_FAILED);
}

TEST_F(Loop, ATimerRestsCatchesUpAndStops) {
  // An interval of 0 creates the timer at rest, until WndResetTimer gives it a period.
  const uint32_t timer = gui_->WndSetTimer(page_, 0);
  machine_->Wait(100ms);
  EXPECT_EQ(Received({GUI_MSG_TIMER}).size(), 0U);

  machine_->Call([&] {
    gui_->WndResetTimer(timer, 10);
    // 55 ms pass without pumping, so five periods of 10 ms are due, and one pump delivers all
    // five.
    gBS->Stall(55'000);
    gui_->WndPumpUntilIdle();
    gui_->WndKillTimer(timer);
  });
  machine_->Wait(100ms);
  EXPECT_EQ(Received({GUI_MSG_TIMER}).size(), 5U);
  EXPECT_EQ(gui_->WndResetTimer(timer, 10), GUI_STATUS_NO_OBJECT);
  EXPECT_EQ(gui_->WndKillTimer(0), EFI_INVALID_PARAMETER);
}

TEST_F(Loop, AGuardIsHeldOnce) {
  EXPECT_TRUE(Send(page_, GUI_MSG_GUARD_ENTER, 7).Bool());
  EXPECT_FALSE(Send(page_, GUI_MSG_GUARD_ENTER, 7).Bool());
  EXPECT_TRUE(Send(page_, GUI_MSG_GUARD_LEAVE, 7).Bool());
  // Key 7 is free again after the leave, so keys 1 to 8 can all be held and the ninth is refused.
  for (int key = 1; key <= 9; ++key) EXPECT_EQ(Send(page_, GUI_MSG_GUARD_ENTER, key).Bool(), key <= 8);
}

}  // namespace
