#include "gui/controls/buttons/check_button.h"
#include "gui/pages/advanced/tests/advanced_setup.h"
#include "gui/pages/advanced/tests/test_forms.h"
#include "gui/pages/page_view/page_list.h"
#include "gui/pages/search/option_search.h"
#include "gui/tests/running_setup.h"

namespace {

class Search : public testing::Test {
 protected:
  Search() { setup_.Press(u'f', Modifier::Alt); }

  void LookFor(std::u16string_view words) {
    setup_.Press(Key::End);
    for (size_t i = 0; i < typed_; ++i) setup_.Press(Key::Backspace);
    setup_.Type(words);
    typed_ = words.size();
  }

  TestBoard setup_;
  size_t typed_ = 0;
};

TEST_F(Search, AHitIsEditedInPlaceAndItsCrumbOpensItsPage) {
  LookFor(u"volt core");
  EXPECT_TRUE(Shows(setup_, u"1 found"));
  setup_.Press(Key::Enter);
  EXPECT_TRUE(Shows(setup_, u"What the cores get."));
  setup_.Press(u'+');
  setup_.Press(u'+');
  EXPECT_EQ(setup_.ValueOf(u"Core Voltage"), u"127");

  setup_.Click(u"Four");
  EXPECT_EQ(setup_.Path(), u"Tuning>Two>Three>Four");
  EXPECT_EQ(setup_.FocusedPrompt(), u"Core Voltage");
  setup_.Press(Key::Escape);
  EXPECT_EQ(setup_.Path(), u"Tuning>Two>Three");
}

TEST(SearchPage, TakesTheTypedWordsInEveryTheme) {
  for (const uint32_t theme : {20, 25}) {
    SCOPED_TRACE(theme);
    TestBoard setup({.Theme = theme});
    setup.Press(u'f', Modifier::Alt);
    setup.Type(u"volt core");
    EXPECT_TRUE(Shows(setup, u"1 found"));
  }
}

TEST_F(Search, CountsEachListedQuestionOnce) {
  const std::pair<const char16_t*, const char16_t*> kCases[] = {
      {u"SPEED", u"1 found"},     // on two pages
      {u" ow  3 ", u"13 found"},  // parts of words
      {u"secret v", u"0 found"},  // on a page that the engine keeps out
      {u"vcore", u"0 found"},     // on a page that no menu leads to
  };
  for (const auto& [words, count] : kCases) {
    LookFor(words);
    EXPECT_TRUE(Shows(setup_, count));
  }
  LookFor(u"");
  EXPECT_FALSE(setup_.Shows(u"found"));
}

TEST_F(Search, AHitFarDownAnotherTabComesIntoView) {
  LookFor(u"row 35");
  setup_.Press(Key::Enter);
  setup_.Click(u"Long");
  EXPECT_EQ(setup_.FocusedPrompt(), u"Row 35");
  setup_.Press(Key::Right);
  EXPECT_EQ(setup_.Path(), u"Hinted");
}

TEST_F(Search, TheArrowKeysLeadFromTheTextToTheHitsAndBack) {
  LookFor(u"row 1");
  setup_.Press({Key::Down, Key::Down, Key::Down});
  EXPECT_EQ(setup_.FocusedPrompt(), u"Row 10");
  setup_.Press({Key::Up, Key::Up, Key::Up});
  setup_.Type(u"9");
  EXPECT_TRUE(Shows(setup_, u"1 found"));
}

TEST_F(Search, ASubmenuAmongTheHitsOpens) {
  LookFor(u"level four");
  setup_.Press({Key::Enter, Key::Enter});
  EXPECT_EQ(setup_.Path(), u"Tuning>Two>Three>Four");
}

TEST_F(Search, EscapeReturnsAndReopeningRepeatsTheSearch) {
  LookFor(u"ratio");
  EXPECT_TRUE(Shows(setup_, u"1 found"));
  setup_.Press(Key::Escape);
  EXPECT_EQ(setup_.FocusedPrompt(), u"Speed");

  setup_.Press(Key::Down);
  setup_.Press(u'+');
  setup_.Press(u'f', Modifier::Alt);
  EXPECT_TRUE(Shows(setup_, u"0 found"));
}

TEST_F(Search, RememberedWordsSearchAndCanBeForgotten) {
  setup_.Click(u"level");
  EXPECT_TRUE(Shows(setup_, u"4 found"));
  // As the first word's cross reports it, where a theme shows the crosses.
  setup_.Send(setup_.Find(GUI_WND_SEARCH_HISTORY), GUI_MSG_NOTIFY_CLICKED, GUI_WND_SEARCH_HISTORY,
              GUI_CLICKED_CHECK_GLYPH);
  setup_.Settle();
  EXPECT_FALSE(setup_.Shows(u"speed"));

  setup_.Press(Key::Escape);
  setup_.SaveAndReturn();
  EXPECT_EQ(std::u16string(StoredSettings().SearchHistory, 13), std::u16string(u"level\0ratio\0", 13));
}

// A timing with a value for each channel has more columns than the list of hits is wide; every value still shows
// whole, in its order, inside the list.
TEST(SearchPage, ARowOfChannelValuesShowsEachValueWithinTheList) {
  for (const host::Resolution screen : {host::Resolution{1920, 1080}, {1024, 768}, {800, 600}}) {
    SCOPED_TRACE(screen.Width);
    AdvancedSetup setup({.Screen = screen});
    setup.Press(u'f', Modifier::Alt);
    setup.Type(u"tRFC2");
    setup.Settle();
    EXPECT_TRUE(setup.TextsFit());
    const std::optional<host::ScreenText> prompt = setup.FindText(u"tRFC2");
    ASSERT_TRUE(prompt.has_value()) << setup.DescribeScreen();
    const GUI_WINDOW* list = setup.Find(GUI_WND_SEARCH_RESULTS);
    const int listRight = GuiMachine::Area(list).Right;
    // The headings to the right of the list stand on its first row.
    const int besideTheList = setup.FindText(u"Page Link")->Letters.Left;
    std::vector<host::ScreenText> row;
    for (const host::ScreenText& text : setup.Texts()) {
      if (text.Letters.Top < prompt->Letters.Bottom && text.Letters.Bottom > prompt->Letters.Top &&
          text.Letters.Left < besideTheList) {
        row.push_back(text);
      }
    }
    std::ranges::sort(row, {}, [](const host::ScreenText& text) { return text.Letters.Left; });
    // The prompt, "Auto" and a value for each of the four channels.
    ASSERT_EQ(row.size(), 6U) << setup.DescribeScreen();
    for (size_t i = 1; i < row.size(); ++i) EXPECT_GT(row[i].Letters.Left, row[i - 1].Letters.Right);
    EXPECT_LE(row.back().Letters.Right, listRight);
  }
}

// The memory profile's timings stand alone after its value, in a column laid out for the page's wider list. On the
// smallest screen they do not fit the list of hits there, and move left, into the room that the value leaves.
TEST(SearchPage, ALoneColumnAfterTheValueMovesLeftToShowWhole) {
  for (const host::Resolution screen : {host::Resolution{1920, 1080}, {1024, 768}, {800, 600}}) {
    SCOPED_TRACE(screen.Width);
    AdvancedSetup setup({.Screen = screen});
    setup.Choose(u"Memory Profile", u"Profile 1");
    setup.Press(u'f', Modifier::Alt);
    const std::optional<host::ScreenText> timings = setup.FindText(u"DDR5-6000 CL30 1.35V");
    ASSERT_TRUE(timings.has_value()) << setup.DescribeScreen();
    EXPECT_TRUE(setup.TextsFit());
    EXPECT_LE(timings->Letters.Right, GuiMachine::Area(setup.Find(GUI_WND_SEARCH_RESULTS)).Right);
    EXPECT_GT(timings->Letters.Left, setup.FindText(u"Profile 1")->Letters.Right);
  }
}

// At 800 x 600 the "Search Help" heading is shorter than its bulb: the bulb is drawn smaller, whole and in its shape,
// where it used to be cut off at its base.
TEST(SearchPage, TheHelpHeadingShowsItsWholeBulbOnASmallScreen) {
  TestBoard setup({.Screen = {800, 600}});
  setup.Press(u'f', Modifier::Alt);
  const GUI_BITMAP* bulb = setup->GfxGetImage(THEME_IMAGE_SEARCH_HELP);
  ASSERT_NE(bulb, nullptr);
  const ScreenArea own = GuiMachine::OpaquePart(*bulb);
  const ScreenArea heading = GuiMachine::Area(setup.Find(GUI_WND_SEARCH_USAGE_HEADING));
  ASSERT_LT(heading.Bottom - heading.Top, own.Bottom - own.Top);
  const std::optional<host::ScreenText> caption = setup.FindText(u"Search Help");
  ASSERT_TRUE(caption);

  // Inside the heading's one-pixel border and left of its caption.
  const std::optional<ScreenArea> drawn =
      setup.InkWithin({heading.Left + 1, heading.Top + 1, caption->Letters.Left - 1, heading.Bottom - 1});
  ASSERT_TRUE(drawn);
  const int32_t width = drawn->Right - drawn->Left;
  const int32_t height = drawn->Bottom - drawn->Top;
  EXPECT_NEAR(height, width * (own.Bottom - own.Top) / (own.Right - own.Left), 2) << width << " x " << height;
}

}  // namespace
