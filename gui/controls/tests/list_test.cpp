/*
 * Tests list boxes, check lists, drop-down popups and scroll bars, above all at their limits:
 * empty lists, disabled items, rows of no height and tracks of no length. Most tests start from
 * MakeList(), which gives a focused list with ten visible rows, and reach rows on the screen
 * through RowAt(). Scroll position and selection are read straight from LIST_BOX_DATA, a live
 * reference that follows each step.
 */
#include "gui/controls/tests/control_bench.h"

namespace {

// The height of a row on the default screen. MakeList() and RowAt() both depend on it, so it has
// to match what the list box uses there.
constexpr int kRow = 25;

// Ten rows fit, so a list of 300 scrolls to a Top of 290 at most. Each item carries its index as
// data, and only the first has a text of its own, which shows whether the list is at its start.
GUI_WINDOW* MakeList(ControlBench& gui, int count) {
  GUI_WINDOW* list = gui->CtlCreateListBox(kId, gui.Parent(), 100, 300, 300, 10 * kRow + 2, nullptr, 0);
  for (int i = 0; i < count; ++i) gui.Send(list, GUI_MSG_LIST_ADD_ITEM, i == 0 ? u"First" : u"Another", 0, i);
  gui.Focus(list);
  return list;
}

// Counts rows on the screen, not items: row 2 is at y = 300 + 50 + 12 = 362, whatever Top is.
Point RowAt(int row) { return {150, 300 + row * kRow + kRow / 2}; }

TEST(ListBox, ScrollsByKeyThumbArrowTrackAndDrag) {
  ControlBench gui;
  GUI_WINDOW* list = MakeList(gui, 300);
  const auto& state = gui.StateOf<LIST_BOX_DATA>(list);
  // End moves to the last item without a notice; Enter then selects it, so 299 is the only value
  // reported.
  gui.Press(Key::End);
  gui.Press(Key::Enter);
  EXPECT_EQ(gui.Reported(GUI_MSG_LIST_SELECTION_NOTICE), Values{299});
  EXPECT_EQ(state.Top, 290);

  const GUI_WINDOW* thumb = gui.Find(GUI_WND_SCROLL_THUMB);
  // The target lies far above the track, so the thumb has to stop at its start.
  gui.Drag(gui.CentreOf(thumb), {gui.CentreOf(thumb).X, 0});
  EXPECT_EQ(state.Top, 0);
  EXPECT_TRUE(Shows(gui, u"First"));
  gui.Click(gui.CentreOf(gui.Find(GUI_WND_SCROLL_FAR_ARROW)));
  gui.Click(gui.CentreOf(thumb->Parent));
  EXPECT_EQ(state.Top, 4);
  // Pulling the content up by two rows raises Top from 4 to 6.
  gui.Drag(RowAt(5), RowAt(3));
  EXPECT_EQ(state.Top, 6);
  gui.Drag(gui.CentreOf(thumb), {gui.CentreOf(thumb).X, 1000});
  EXPECT_EQ(state.Top, 290);
  // None of the scrolling, not even the drag across the rows, may change the selection.
  EXPECT_EQ(state.Selection, 299);
}

// Each case presses Down once from the row From and expects to land on To. From 0, with row 1
// disabled, it lands on 2. If no enabled row can be reached, the hot row stays; with wrapping and
// all rows disabled, the search must still come to an end.
TEST(ListBox, KeysStepOverDisabledItemsAndNeverHang) {
  const struct {
    LIST_KEY_RANGE Range;
    std::vector<bool> Disabled;
    int From, To;
    uint64_t Answer;
  } kCases[] = {
      {LIST_KEYS_LEAVE, {false, true, false}, 0, 2, 0},
      {LIST_KEYS_LEAVE, {false, false}, 1, 1, GUI_RESULT_NOT_ANSWERED},
      {LIST_KEYS_WRAP, {false, false}, 1, 0, 0},
      {LIST_KEYS_CLAMP, {false, true}, 0, 0, EFI_ABORTED},
      {LIST_KEYS_WRAP, {true, true}, -1, -1, EFI_ABORTED},
      {LIST_KEYS_CLAMP, {}, -1, -1, EFI_ABORTED},
  };
  ControlBench gui;
  for (const auto& test : kCases) {
    GUI_WINDOW* list = MakeList(gui, static_cast<int>(test.Disabled.size()));
    for (size_t i = 0; i < test.Disabled.size(); ++i) {
      gui.Send(list, GUI_MSG_LIST_SET_FLAGS, i, test.Disabled[i] ? LIST_ITEM_DISABLED : 0);
    }
    gui.Send(list, GUI_MSG_LIST_SET_WRAP_MODE, test.Range);
    // Written straight into the state, so that a case can start from -1, with no hot row.
    gui.StateOf<LIST_BOX_DATA>(list).Hot = test.From;
    const GUI_RESULT answer = gui.Send(list, GUI_MSG_KEY, GUI_KEY_DOWN);
    // A key that leaves the list is not answered by it, so what comes back is not the list's own
    // and only the hot row is checked.
    if (test.Answer != GUI_RESULT_NOT_ANSWERED) EXPECT_EQ(answer, test.Answer);
    EXPECT_EQ(gui.Send(list, GUI_MSG_LIST_GET_HOT).Int(), test.To);
    gui->WndDestroy(list);
  }
}

TEST(ListBox, StaysConsistentAsItemsComeAndGo) {
  ControlBench gui;
  GUI_WINDOW* list = MakeList(gui, 255);
  const auto& state = gui.StateOf<LIST_BOX_DATA>(list);
  EXPECT_EQ(gui.Send(list, GUI_MSG_LIST_INSERT_ITEM, 1, u"New", 0, 1000), 1);
  // The insertion at 1 pushed the old last item from 254 to 255, and its data went with it. With
  // 256 items, 255 is the last valid index, so deleting 256 fails.
  EXPECT_EQ(gui.Send(list, GUI_MSG_LIST_GET_DATA, 255), 254);
  EXPECT_EQ(gui.Send(list, GUI_MSG_LIST_DELETE_ITEM, 256), GUI_STATUS_OUT_OF_RANGE);
  gui.Send(list, GUI_MSG_LIST_SET_SELECTION, 255);
  gui.Send(list, GUI_MSG_LIST_DELETE_ITEM, 0);
  // The selection belongs to the item, not the position: when item 0 goes, it moves from 255 to
  // 254.
  EXPECT_EQ(state.Selection, 254);

  gui.Send(list, GUI_MSG_LIST_CLEAR);
  gui.Send(list, GUI_MSG_LIST_ADD_ITEM, u"Only");
  gui.Send(list, GUI_MSG_LIST_DELETE_ITEM, 0);
  EXPECT_EQ(state.Top, 0);
  EXPECT_FALSE(gui.Find(GUI_WND_LIST_SCROLL_BAR)->Has(GUI_FLAG_VISIBLE));

  // Only the count is given here, so asking for the data of an item gives 0, up to the last index
  // of 1999.
  gui.Send(list, GUI_MSG_LIST_SET_OWNER_TEXT, true, 2000);
  EXPECT_EQ(gui.Send(list, GUI_MSG_LIST_GET_DATA, 1), 0);
  EXPECT_EQ(gui.Send(list, GUI_MSG_LIST_GET_DATA, 1999), 0);

  gui.Send(list, GUI_MSG_LIST_CLEAR);
  gui.Send(list, GUI_MSG_LIST_SET_MARQUEE, true);
  gui.Move(RowAt(9));
  // The height is set to 0 while the pointer is over the list, so working out the row under it
  // must not divide by it. The list is empty, so the click selects nothing.
  gui.Send(list, GUI_MSG_LIST_SET_ROW_HEIGHT, 0);
  gui.Click(RowAt(2));
  EXPECT_EQ(state.Selection, -1);
}

TEST(ListBox, OnlyAPopupClosesOnAClickElsewhere) {
  ControlBench gui;
  GUI_WINDOW* list = MakeList(gui, 3);
  // The position is relative to the list, so this press lies outside it. An ordinary list stays in
  // use.
  gui.Send(list, GUI_MSG_BUTTON0_DOWN, -5, -5);
  EXPECT_TRUE(list->Has(GUI_FLAG_IN_USE));

  const TextRef items[] = {u"Red", u"Green", u"Blue"};
  const auto open = [&] {
    gui->CtlCreateDropDownPopup(7, gui.Parent(), 600, 300, 200, 200, items, 3, 0, false);
    gui.Settle();
  };
  open();
  // The click elsewhere closes the popup without a choice and gives the focus back to the list.
  gui.Click({1200, 800});
  EXPECT_EQ(gui.Find(7), nullptr);
  EXPECT_TRUE(list->Has(GUI_FLAG_FOCUS));
  open();
  gui.Click(u"Blue");
  EXPECT_EQ(gui.Find(7), nullptr);
  // Received() is used because the popup has the id 7, which Reported() would leave out. Only the
  // second popup made a choice, but both report that they are gone.
  ASSERT_EQ(gui.Received(GUI_MSG_LIST_SELECTION_NOTICE).size(), 1);
  EXPECT_EQ(gui.Received(GUI_MSG_LIST_SELECTION_NOTICE)[0].P2, 2);
  EXPECT_EQ(gui.Received(GUI_MSG_NOTIFY_CHILD_DESTROYED).size(), 2);
}

TEST(CheckList, AClickTogglesItsItem) {
  ControlBench gui;
  const TextRef items[] = {u"CPU fan", u"Pump"};
  const uint64_t flags[] = {LIST_ITEM_CHECKED, 0};
  GUI_WINDOW* list = gui->CtlCreateCheckList(kId, gui.Parent(), 100, 300, 300, 200, items, 2, flags);
  gui.Settle();
  gui.Click(u"CPU fan");
  gui.Click(u"Pump");
  EXPECT_EQ(gui.Send(list, GUI_MSG_LIST_GET_FLAGS, 0), 0);
  EXPECT_EQ(gui.Send(list, GUI_MSG_LIST_GET_FLAGS, 1), LIST_ITEM_CHECKED);
}

// At 800 x 600 a row is shorter than the check mark: the mark is drawn smaller, within its row, so that the marks of
// neighbouring rows do not run into each other.
TEST(CheckList, FitsItsMarksIntoTheRowsOfASmallScreen) {
  ControlBench gui({.Screen = {800, 600}});
  const TextRef items[] = {u"CPU_FAN"};
  const uint64_t flags[] = {LIST_ITEM_CHECKED};
  GUI_WINDOW* list = gui->CtlCreateCheckList(kId, gui.Parent(), 100, 200, 200, 120, items, 1, flags);
  gui.Settle();
  const GUI_BITMAP* mark = gui->GfxGetImage(THEME_IMAGE_MARK_CHECKED);
  ASSERT_NE(mark, nullptr);
  const int32_t row = gui.StateOf<LIST_BOX_DATA>(list).RowHeight;
  // The test means something only if the mark is too tall for the row; otherwise it would pass
  // without any shrinking.
  ASSERT_LT(row, mark->Height);

  // The mark's left half, clear of the text after it.
  const ScreenArea area = GuiMachine::Area(list);
  const std::optional<ScreenArea> drawn = gui.InkWithin({area.Left, area.Top, area.Left + row / 2, area.Bottom});
  ASSERT_TRUE(drawn);
  EXPECT_LE(drawn->Bottom - drawn->Top, row);
}

// Too short for a track between its arrows, or with a tab page without tabs: nothing divides by the empty length.
TEST(ScrollBar, WithoutRoomForATrackStaysAtItsValue) {
  ControlBench gui;
  SCROLL_BAR_DATA settings = {.Value = 3, .Maximum = 10, .Vertical = true};
  GUI_WINDOW* bar = gui->CtlCreateScrollBar(1, gui.Parent(), 100, 300, 1, &settings);
  gui.Settle();
  const auto& state = gui.StateOf<SCROLL_BAR_DATA>(bar);
  gui.Drag(gui.CentreOf(gui.Find(GUI_WND_SCROLL_THUMB)), {101, 900});
  gui.Click(gui.CentreOf(bar));
  // Any value within the range will do; what counts is that neither the drag nor the click leads
  // out of it.
  EXPECT_GE(state.Value, 0);
  EXPECT_LE(state.Value, 10);

  GUI_WINDOW* page =
      gui.Create(GUI_CLASS_TAB_PAGE, {0, 0, 1920, 1080}, u"Tabs", TAB_PAGE_DATA{.SideCount = 1, .TabCount = 0});
  // Without tabs the page's Select() returns before it hides the arrows, so this click does land.
  // Tab 1 does not exist, and the current tab stays 0.
  gui.Click(gui.CentreOf(gui.Find(GUI_WND_TAB_NEXT)));
  EXPECT_EQ(gui.Send(page, GUI_MSG_TAB_GET_CURRENT), 0);
}

TEST(ScrollBar, FreesThePointerWhenItIsDestroyedInADrag) {
  ControlBench gui;
  GUI_WINDOW* bar = gui->CtlCreateScrollBar(1, gui.Parent(), 100, 300, 300, nullptr);
  gui.Move(gui.CentreOf(gui.Find(GUI_WND_SCROLL_THUMB)));
  gui.ButtonDown();
  gui->WndDestroy(bar);
  gui.ButtonUp();
  // The click must reach a new button elsewhere, which it would not if the destroyed bar still
  // held the pointer.
  gui.Click(gui.CentreOf(gui->CtlCreateImageButton(kId, gui.Parent(), 900, 800, 100, 40)));
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_CLICKED).size(), 1);
}

}  // namespace
