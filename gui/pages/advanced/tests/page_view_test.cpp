/*
 * Drives the question pages by keys and mouse and checks the outcome in up to three places: the
 * text on the screen, the row with the focus and the engine's working copy. The steps of a test
 * build on each other, since page, focus and scroll position carry over from one to the next. Most
 * tests start from a fresh TestBoard; the first uses AdvancedSetup with the same forms, as it has
 * to find its page again after a restart.
 */
#include "gui/pages/advanced/tests/test_forms.h"
#include "gui/pages/page_view/page_list.h"

namespace {

TEST(PageView, AChangeIsSummedUpSavedAndThereAfterTheRestart) {
  AdvancedSetup setup({.Forms = &kTestForms});
  setup.Press(Key::Right);
  EXPECT_TRUE(Shows(setup, u"How fast it goes."));
  setup.Press(u'+');
  EXPECT_EQ(setup.ValueOf(u"Speed"), u"Brisk");
  setup.Press(Key::F10);
  EXPECT_TRUE(Shows(setup, u"[Slow] → [Brisk]"));
  // Closes the summary without saving; SaveAndReturn then goes through the saving from the start.
  setup.Press(Key::Escape);

  setup.SaveAndReturn();
  EXPECT_EQ(setup.Setup().Reserved5[0], 1);
  // After the restart setup opens on its first tab again, so the page has to be chosen once more.
  setup.Press(Key::Right);
  EXPECT_EQ(setup.ValueOf(u"Speed"), u"Brisk");
}

TEST(PageView, ASwitchHidesAndGraysOtherRowsAndKeepsTheFocus) {
  TestBoard setup;
  setup.Press(Key::Down);
  setup.Press(u'+');
  EXPECT_FALSE(setup.Shows(u"Ratio"));
  // Ratio is hidden, but Boost is only grayed: it is still drawn, and the focus passes over it on
  // the way down.
  EXPECT_TRUE(Shows(setup, u"Boost"));
  EXPECT_EQ(setup.FocusedPrompt(), u"Overclocking");
  setup.Press(Key::Down);
  EXPECT_EQ(setup.FocusedPrompt(), u"To level two");
}

TEST(PageView, TypedDigitsAreEnteredWhenTheFocusLeavesAndDroppedByEscape) {
  TestBoard setup;
  setup.Click(u"Ratio");
  setup.Type(u"55");
  setup.Press(Key::Down);
  // Moving to another row enters the digits, without Enter.
  EXPECT_EQ(setup.Value(kRatio), 55);
  setup.Press(Key::Up);
  setup.Type(u"7");
  setup.Press(Key::Escape);
  EXPECT_EQ(setup.ValueOf(u"Ratio"), u"55");
  // Escape was used up by dropping the 7; it must not also ask about leaving setup.
  EXPECT_FALSE(setup.Shows(u"Are you sure?"));
}

TEST(PageView, ADoubleClickOpensTheOptions) {
  TestBoard setup;
  setup.DoubleClick(u"Speed");
  setup.Click(u"Rapid");
  EXPECT_EQ(setup.Value(kSpeed), 2);
  EXPECT_EQ(setup.FocusedPrompt(), u"Speed");
  EXPECT_EQ(setup.ValueOf(u"Speed"), u"Rapid");
}

TEST(PageView, CrumbsLeadBackToTheQuestionThatWasLeft) {
  TestBoard setup;
  // Each page holds the link to the next, so the order matters.
  for (const char16_t* submenu : {u"To level two", u"To level three", u"To level four"}) setup.DoubleClick(submenu);
  EXPECT_EQ(setup.Path(), u"Tuning>Two>Three>Four");

  // A link to a page on the way back shortens the way.
  setup.DoubleClick(u"Up to level two");
  EXPECT_EQ(setup.Path(), u"Tuning>Two");
  // Each Enter goes down one level, as the focus is on the link that was left; the right click
  // then goes up one.
  setup.Press({Key::Enter, Key::Enter});
  setup.Click(u"Core Voltage", Button::Right);
  EXPECT_EQ(setup.Path(), u"Tuning>Two>Three");

  // A point on the first crumb, which leads back over several levels at once.
  setup.Click(Point{60, 184});
  EXPECT_EQ(setup.Path(), u"Tuning");
  EXPECT_EQ(setup.FocusedPrompt(), u"To level two");
  // There is no page above this one, so Escape offers to leave setup.
  setup.Press(Key::Escape);
  EXPECT_TRUE(Shows(setup, u"Discard Changes and Exit"));
}

TEST(PageView, ALongPageScrollsJumpsAndWraps) {
  TestBoard setup;
  setup.Press(Key::Right);
  const struct {
    Key Pressed;
    Modifier Held;
    const char16_t* Focused;
    const char16_t* First;
    const char16_t* OutOfView;
  } kSteps[] = {
      {Key::End, Modifier::None, u"Row 39", u"Row 18", u"Row 17"},
      {Key::Down, Modifier::None, u"Row 00", u"Row 00", u"Row 22"},
      {Key::Up, Modifier::None, u"Row 39", u"Row 18", u"Row 17"},
      {Key::PageUp, Modifier::Shift, u"Row 00", u"Row 00", u"Row 22"},
      {Key::PageDown, Modifier::Shift, u"Row 22", u"Row 01", u"Row 00"},
      {Key::Down, Modifier::None, u"Row 23", u"Row 02", u"Row 01"},
      {Key::PageDown, Modifier::Shift, u"Row 39", u"Row 18", u"Row 17"},  // stops at the last row
      {Key::Home, Modifier::None, u"Row 00", u"Row 00", u"Row 22"},
  };
  for (const auto& step : kSteps) {
    setup.Press(step.Pressed, step.Held);
    ASSERT_EQ(setup.FocusedPrompt(), step.Focused);
    // Skips the four characters of "Row ", so Row 39 expects Help 39.
    EXPECT_TRUE(Shows(setup, u"Help " + std::u16string(step.Focused + 4)));
    EXPECT_TRUE(Shows(setup, step.First));
    EXPECT_FALSE(setup.Shows(step.OutOfView));
  }

  setup.Move(u"Row 05");
  setup.Scroll(1);
  // Home left the focus on Row 00, and the wheel moves it on by one from there. The pointer on Row
  // 05 does not take the focus.
  EXPECT_EQ(setup.FocusedPrompt(), u"Row 01");
}

TEST(PageView, KeyHintsTakeTheFirstRowOnTheirPageOnly) {
  TestBoard setup;
  // Taken on a page without hints, as the measure for the checks below.
  const GUI_RECT whole = setup.Find(GUI_WND_PAGE_LIST)->Rect;
  const ScreenArea caption = setup.FindText(u"Hinted")->Area;
  const Point tab = {caption.Left + 5, caption.Top + 5};
  for (int visit = 0; visit < 2; ++visit) {
    setup.Click(tab);
    EXPECT_TRUE(Shows(setup, u"First hint"));
    // The list gives up 32 pixels at its top, and the second visit must not take another 32.
    EXPECT_EQ(setup.Find(GUI_WND_PAGE_LIST)->Rect, (GUI_RECT{whole.Left, whole.Top + 32, whole.Right, whole.Bottom}));
  }

  // Nothing here takes the focus, and yet the keys work.
  setup.Press({Key::Down, Key::End});
  EXPECT_EQ(setup.FocusedPrompt(), u"");
  EXPECT_FALSE(setup.Shows(u"How fast it goes."));
  setup.Press(Key::Right);
  EXPECT_EQ(setup.Path(), u"Favorites");
  EXPECT_FALSE(setup.Shows(u"First hint"));
  EXPECT_EQ(setup.Find(GUI_WND_PAGE_LIST)->Rect, whole);
}

TEST(PageView, FollowsAChangeOfResolution) {
  TestBoard setup({.Screen = {}, .Answers = {{ENGINE_QUERY_RESOLUTION_RESET_ALLOWED, 1}}});
  setup.Press({Key::Right, Key::End});
  setup.Send(nullptr, GUI_CMD_RESET_RESOLUTION);
  setup.Settle();
  // The checks below make sense only at the new width.
  ASSERT_EQ(setup.Frame().Width, 1024);
  EXPECT_EQ(setup.FocusedPrompt(), u"Row 39");
  EXPECT_EQ(setup.Path(), u"Long");
  // The list was laid out again for the smaller screen: its last row still ends above the help
  // text.
  EXPECT_LT(setup.FindText(u"Row 39")->Area.Bottom, setup.FindText(u"Help 39")->Area.Top);
  EXPECT_LT(setup.FindText(u"Vcore")->Area.Right, 1024);
}

TEST(PageView, ChangingPagesLeavesNothingBehind) {
  TestBoard setup;
  // Four steps to the right go through all the tabs and end on the one they started from.
  const auto round = [&] { setup.Press({Key::Right, Key::Right, Key::Right, Key::Right}); };
  round();
  // Counted after a first round, so that what is allocated once and kept does not look like a
  // leak.
  const auto before = setup.Pool().Outstanding();
  round();
  EXPECT_EQ(setup.Pool().Outstanding(), before);
}

}  // namespace
