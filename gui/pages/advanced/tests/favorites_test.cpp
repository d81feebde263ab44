/*
 * Tests of the favorites, a fixed array of 32-bit keys in the settings in which 0 marks a free
 * slot. The tests fill it with the Insert key or write it directly through LiveSettings, and go
 * through SaveAndReturn where the list has to be read afresh at a start. StoredSettings shows what
 * was saved.
 */
#include <gmock/gmock.h>

#include <numeric>

#include "gui/pages/advanced/tests/test_forms.h"
#include "gui/tests/running_setup.h"

namespace {

// The form goes in the upper half and the prompt's string id in the lower: form 0x1234 and string
// 0x0056 give 0x12340056. The id comes from the engine's context, so each caller builds its
// TestBoard first.
uint32_t KeyOf(uint16_t form, const char16_t* prompt) {
  return uint32_t{form} << 16 | GuiMachine::Engine().Context->StringId(prompt);
}

TEST(Favorites, OutliveARestartAndEditTheirSource) {
  TestBoard setup;
  setup.Press(Key::Insert);
  setup.SaveAndReturn();
  EXPECT_EQ(StoredSettings().Favorites[0], KeyOf(kTuningForm, u"Speed"));

  setup.Click(u"Long");
  setup.Press(Key::F11);
  // The tab it came from is the way back, not a step down to the favorites.
  EXPECT_EQ(setup.Path(), u"Favorites");
  EXPECT_EQ(setup.FocusedPrompt(), u"Speed");
  setup.Press(u'+');
  // Changed on the favorites page, but read from the field of the original question.
  EXPECT_EQ(setup.Value(kSpeed), 1);
  setup.Press(Key::Escape);
  EXPECT_EQ(setup.Path(), u"Long");
}

TEST(Favorites, InsertOnACloneRemovesTheKeyThatItWasMadeFor) {
  TestBoard setup;
  // Two that are missing, and two with one prompt, come before the one to remove.
  const uint32_t keys[] = {0x77770001,
                           0x77770002,
                           KeyOf(kTuningForm, u"Speed"),
                           KeyOf(kSecondLevelForm, u"Speed"),
                           KeyOf(kTuningForm, u"Ratio"),
                           KeyOf(kTuningForm, u"Boost")};
  std::ranges::copy(keys, LiveSettings().Favorites);
  setup.SaveAndReturn();
  EXPECT_TRUE(Shows(setup, u"Pre-defined item not found"));

  setup.Click(u"Ratio");
  setup.Press(Key::Insert);
  EXPECT_FALSE(setup.Shows(u"Ratio"));
  EXPECT_EQ(setup.FocusedPrompt(), u"Boost");
  // Only slot 4 goes: Boost moves up from slot 5, which becomes 0, and the missing keys keep their
  // places.
  EXPECT_THAT(std::span(LiveSettings().Favorites, 6),
              testing::ElementsAre(keys[0], keys[1], keys[2], keys[3], keys[5], 0));
}

TEST(Favorites, AKeyThatIsStoredTwiceIsOneFavoriteAndGoesAtOnce) {
  TestBoard setup;
  const uint32_t speed = KeyOf(kTuningForm, u"Speed");
  const uint32_t ratio = KeyOf(kTuningForm, u"Ratio");
  // As a record from elsewhere may hold them.
  std::ranges::copy(std::array{speed, ratio, speed, ratio}, LiveSettings().Favorites);
  setup.SaveAndReturn();
  EXPECT_THAT(std::span(LiveSettings().Favorites, 3), testing::ElementsAre(speed, ratio, 0));

  // Written after the start, so the duplicate is still there when Insert is pressed; one press has
  // to take out both copies of Ratio.
  std::ranges::copy(std::array{ratio, speed, ratio}, LiveSettings().Favorites);
  setup.Click(u"Ratio");
  setup.Press(Key::Insert);
  EXPECT_THAT(std::span(LiveSettings().Favorites, 3), testing::ElementsAre(speed, 0, 0));
}

TEST(Favorites, ACloneAmongTheSearchHitsCanBeRemoved) {
  TestBoard setup;
  setup.Click(u"Ratio");
  setup.Press(Key::Insert);
  setup.Press(u'f', Modifier::Alt);
  setup.Type(u"ratio");
  setup.Press({Key::Enter, Key::Insert});
  EXPECT_EQ(LiveSettings().Favorites[0], 0);
  // The hit still edits its question after its key is gone.
  setup.Press(u'+');
  EXPECT_EQ(setup.Value(kRatio), 41);
}

TEST(Favorites, TheWayToTheirOwnPageIsRefused) {
  TestBoard setup;
  setup.Click(u"To the favorites");
  setup.Press(Key::Insert);
  EXPECT_EQ(LiveSettings().Favorites[0], 0);
}

TEST(Favorites, AFullListShrinksOnlyOnItsOwnPage) {
  TestBoard setup;
  setup.Press(Key::Insert);
  // A view of the live array, so the checks at the end see what the keys did to it.
  const std::span favorites(LiveSettings().Favorites);
  // Slot 0 keeps Speed; the others get 0x77770000, 0x77770001 and so on, none of them 0, so the
  // list is full.
  std::iota(favorites.begin() + 1, favorites.end(), 0x77770000);
  setup.Press(Key::Insert);
  EXPECT_TRUE(Shows(setup, u"Exceeded the maximum number"));
  // On the favorites page the same key removes Speed: the rest move up by one and the last slot
  // becomes free.
  setup.Press({Key::Enter, Key::F11, Key::Insert});
  EXPECT_EQ(favorites.front(), 0x77770000);
  EXPECT_EQ(favorites.back(), 0);
}

}  // namespace
