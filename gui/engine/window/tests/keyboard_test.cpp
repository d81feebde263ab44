/*
 * Drives the keyboard and checks where the focus or the resulting command goes. The grid tests
 * walk nine controls with Tab and the arrows, and the others check hot keys and the passing of
 * keys to a parent. An intercept that returns true ends the handling of a message, yet the message
 * still appears in the log.
 */
#include "gui/engine/window/tests/window_test.h"

namespace {

// Ids 1 to 9, row by row, created in no order.
class Grid : public WindowTest {
 protected:
  void SetUp() override {
    ASSERT_NO_FATAL_FAILURE(WindowTest::SetUp());
    // Three columns 120 apart and rows 60 apart: id 5 lands at 100 + 1 * 120 = 220, 100 + 1 * 60 =
    // 160.
    for (const int id : {5, 1, 9, 3, 7, 2, 8, 6, 4}) {
      Add(id, page_, {100 + (id - 1) % 3 * 120, 100 + (id - 1) / 3 * 60, 100, 40}, GUI_FLAG_CONTROL);
    }
    // Tab is to follow the places of the windows, not the order in which they were created.
    Send(page_, GUI_MSG_UPDATE_TAB_ORDER);
  }

  GUI_WINDOW* Cell(uint32_t id) const { return gui_->WndFindChild(page_, id); }

  // Where the focus is after each of the presses.
  Ids Walk(uint32_t from, int presses, Key key, Modifier held = Modifier::None) {
    // The starting window is not part of the result, only the stops after it.
    gui_->WndSetFocus(Cell(from));
    Ids visited;
    for (int i = 0; i < presses; ++i) {
      machine_->Press(key, held);
      visited.push_back(FocusId());
    }
    return visited;
  }
};

TEST_F(Grid, TabGoesRowByRowAndWraps) {
  EXPECT_EQ(Walk(1, 9, Key::Tab), (Ids{2, 3, 4, 5, 6, 7, 8, 9, 1}));
  gui_->WndEnable(Cell(9), false);
  gui_->WndShow(Cell(7), false);
  // Backwards from 1 the walk wraps to the end, passes over the disabled 9 to 8, then over the
  // hidden 7 to 6.
  EXPECT_EQ(Walk(2, 3, Key::Tab, Modifier::Shift), (Ids{1, 8, 6}));
}

TEST_F(Grid, AnArrowGoesToTheNearestWindowAndStopsAtTheEdge) {
  EXPECT_EQ(Walk(2, 3, Key::Down), (Ids{5, 8, 8}));
  EXPECT_EQ(Walk(9, 3, Key::Up), (Ids{6, 3, 3}));
  EXPECT_EQ(Walk(4, 3, Key::Right), (Ids{5, 6, 6}));
  EXPECT_EQ(Walk(3, 3, Key::Left), (Ids{2, 1, 1}));
}

TEST_F(Grid, AWindowMoreAsideThanAheadCountsOnlyWhereTheRootAllowsDiagonals) {
  // Cell 9 covers 340 to 440 by 220 to 260, so this window is 20 below it but 460 to the side.
  Add(10, page_, {900, 280, 100, 40}, GUI_FLAG_CONTROL);
  EXPECT_EQ(Walk(9, 1, Key::Down), Ids{9});
  intercept_ = [this](GUI_MESSAGE& message) {
    if (message.Id != GUI_MSG_NAV_QUERY) return false;
    message.Out = page_;
    message.P4 = GUI_NAV_ACCEPT_DIAGONAL;
    message.Result = 0;
    return true;
  };
  EXPECT_EQ(Walk(9, 1, Key::Down), Ids{10});
}

using Keys = WindowTest;

TEST_F(Keys, HotKeysBecomeCommandsForTheFocusedWindow) {
  const struct {
    Key Pressed;
    Modifier Held;
    uint32_t Command;
    bool UnderModal;
  } cases[] = {
      {Key::F1, Modifier::None, GUI_MSG_GLOBAL_HELP, true},
      {Key::F3, Modifier::None, GUI_CMD_SAVE_PROFILE, false},
      {Key::F4, Modifier::None, GUI_CMD_LOAD_PROFILE, false},
      {Key::F6, Modifier::None, GUI_CMD_OPEN_FAN_PAGE, false},
      {Key::F6, Modifier::Alt | Modifier::Ctrl, GUI_CMD_RESET_RESOLUTION, false},
      {Key::F8, Modifier::None, GUI_CMD_OPEN_BIOS_UPDATE, false},
      {Key::F8, Modifier::Alt, GUI_CMD_OPEN_RGB_PAGE, true},
      {static_cast<Key>(u'f'), Modifier::Alt, GUI_CMD_OPTION_SEARCH, false},
  };
  GUI_WINDOW* window = Add(1, page_, {0, 0, 100, 100}, GUI_FLAG_CONTROL);
  gui_->WndSetFocus(window);
  for (const bool modal : {false, true}) {
    // WndRunModal does not return while the dialog is up, so it is begun and left running.
    if (modal) machine_->Begin([&] { gui_->WndRunModal(window); });
    for (const auto& test : cases) {
      // Swallows the command, so that no page opens and disturbs the next case.
      intercept_ = [&](GUI_MESSAGE& message) { return message.Id == test.Command; };
      SettleAndForget();
      machine_->Press(test.Pressed, test.Held);
      // Without a modal window each key gives one command. Under one, F3 for example gives none,
      // while F1 still gives one.
      EXPECT_EQ(Received({test.Command}).size(), !modal || test.UnderModal ? 1U : 0U) << test.Command << modal;
    }
  }
  // The intercept refers to loop variables that are gone by now, and later messages must not reach
  // it.
  intercept_ = nullptr;
}

TEST_F(Keys, F2AsksTheEasyScreenToSwitchModes) {
  machine_->Press(Key::F2);
  ASSERT_EQ(Received({GUI_MSG_NOTIFY_CLICKED}), (Deliveries{{GUI_WND_EASY_SCREEN, GUI_MSG_NOTIFY_CLICKED}}));
  EXPECT_EQ(Last(GUI_MSG_NOTIFY_CLICKED).value().P1.U32(), GUI_CMD_EASY_MODE_SWITCH);
}

TEST_F(Keys, AWindowCanLeaveAllButTabToItsParent) {
  gui_->WndSetFocus(Add(1, page_, {0, 0, 100, 100}, GUI_FLAG_CONTROL | GUI_FLAG_KEYS_TO_PARENT));
  machine_->Press(Key::PageUp);
  machine_->Press(Key::Tab);
  // Window 1 sees both keys first. PageUp goes on to the page, but Tab stays with the window for
  // moving the focus.
  EXPECT_EQ(Received({GUI_MSG_KEY}), (Deliveries{{1, GUI_MSG_KEY}, {page_->Id, GUI_MSG_KEY}, {1, GUI_MSG_KEY}}));
}

}  // namespace
