// The board's own forms, from a key press to the flash and back.
#include "gui/pages/advanced/tests/advanced_setup.h"

namespace {

// Uses the bare Machine, without the switch to the advanced mode that AdvancedSetup makes.
TEST(Setup, ASavedChangeSurvivesAPowerCycle) {
  Machine machine;
  machine.EnterSetup();
  machine.Choose(u"Memory Profile", u"Profile 1");
  machine.Press(Key::F10);
  machine.Click(u"Yes");
  machine.PowerCycle();
  // Read after the power cycle, so the value has to come from the flash and not from memory.
  EXPECT_EQ(machine.Setup().MemoryProfile, 1);
}

TEST(Setup, ADiscardedChangeIsNotStored) {
  AdvancedSetup setup;
  setup.Choose(u"Memory Profile", u"Profile 1");
  // Shows that the change did reach the working copy; otherwise the last check would also pass if
  // nothing had been chosen.
  ASSERT_EQ(setup.Value(SETUP_FIELD(MemoryProfile)), 1);
  setup.Press(Key::Escape);
  setup.Click(u"Yes");
  // Setup is left some time after the answer, so the power must not be cut before it is gone.
  EXPECT_TRUE(setup.WaitUntil([&] { return !setup.InSetup(); }));
  setup.PowerCycle();
  EXPECT_EQ(setup.Setup().MemoryProfile, SETUP_MEMORY_PROFILE_NONE);
}

// The favorites only lend their questions: a hit's page is where the question lives.
TEST(Setup, ASearchHitAmongTheFavoritesLeadsToItsOwnPage) {
  AdvancedSetup setup;
  setup.Press(u'f', Modifier::Alt);
  setup.Type(u"cpu core voltage");
  setup.Click(u"CPU Core Voltage");
  const std::optional<host::ScreenText> heading = setup.FindText(u"Page Link");
  const std::optional<host::ScreenText> link = setup.FindText(u"Tweaker");
  ASSERT_TRUE(heading && link) << setup.DescribeScreen();
  // The page is named below the heading, and it is the Tweaker page although the favorites hold
  // the question as well.
  EXPECT_GT(link->Area.Top, heading->Area.Top);
  EXPECT_FALSE(setup.Shows(u"Favorites"));
}

TEST(Setup, TheWeekdayFollowsADayWhileItIsTyped) {
  AdvancedSetup setup;  // on Saturday, 03/14/2026
  setup.Press(u'f', Modifier::Alt);
  setup.Type(u"system date");
  setup.Press(Key::Enter);
  setup.Press(Key::Enter);  // from the month to the day
  // The weekday follows each digit: 2 makes it 03/02/2026, a Monday, and the 5 after it
  // 03/25/2026, a Wednesday.
  setup.Type(u"2");
  EXPECT_TRUE(Shows(setup, u"Monday"));
  setup.Type(u"5");
  EXPECT_TRUE(Shows(setup, u"Wednesday"));
}

// The field that the keys change is a box that stands out from the focused row, not a shade of it.
TEST(Setup, TheDateFieldBeingChangedStandsOutOfItsRow) {
  AdvancedSetup setup;
  setup.Press(u'f', Modifier::Alt);
  setup.Type(u"system date");
  setup.Press(Key::Enter);
  const ScreenArea month = setup.FindText(u"03").value().Area;
  const ScreenArea opening = setup.FindText(u"[").value().Area;
  const int y = (month.Top + month.Bottom) / 2;
  // One pixel beyond the month's digits is still inside its box, while four pixels before the
  // bracket only the row's own band is left. Both are taken at the same height, so a vertical
  // gradient does not count as a difference.
  const uint32_t box = setup.Frame().At(month.Right + 1, y);
  const uint32_t band = setup.Frame().At(opening.Left - 4, y);
  int difference = 0;
  // The differences of the three colour channels are added up: 0x404040 on 0x202020 gives 3 * 32 =
  // 96 and passes, while 0x303030 on 0x202020 gives 48 and fails.
  for (const int shift : {0, 8, 16}) difference += std::abs(int(box >> shift & 0xFF) - int(band >> shift & 0xFF));
  EXPECT_GT(difference, 60) << std::hex << box << " on " << band;
}

TEST(Setup, TheAdvancedScreensLookAsTheyShould) {
  const struct {
    const char* Name;
    uint32_t Theme;
    host::Resolution Screen;
    const char* Language = nullptr;
  } kCases[] = {
      {"advanced", 35, {1920, 1080}},
      {"advanced_small", 35, {1024, 768}},
      {"advanced_classic", 20, {1920, 1080}},
      {"advanced_25_small_german", 25, {1024, 768}, "de-DE"},
      {"advanced_20_small_japanese", 20, {1024, 768}, "ja-JP"},
      {"advanced_german", 35, {1920, 1080}, "de-DE"},
      {"advanced_800_german", 35, {800, 600}, "de-DE"},
      {"advanced_800_japanese", 35, {800, 600}, "ja-JP"},
  };
  // Each case is compared with two pictures, one of a page and one of the search, the second under
  // the same name with _search added. The names must therefore be unique.
  for (const auto& [name, theme, screen, language] : kCases) {
    SCOPED_TRACE(name);
    AdvancedSetup setup({.Theme = theme, .Screen = screen, .Language = language});
    // Leaves the page and the row that setup opens with, so the picture shows a focus that was
    // moved by keys.
    setup.Press({Key::Right, Key::Down});
    EXPECT_TRUE(setup.LooksLike(name));
    setup.Press(u'f', Modifier::Alt);
    setup.Type(u"memory");
    setup.Press(Key::Enter);
    EXPECT_TRUE(setup.LooksLike(name + std::string("_search")));
  }
}

}  // namespace
