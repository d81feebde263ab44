/*
 * Drives the fan page through keys, mouse and typed text, then checks what reached the controller,
 * the settings store and the screen. FanSetup opens the page with F6, and tests that edit the
 * curve switch it to Manual first, since the other modes hold the curve. Values are read back
 * along two paths: Point reads the page's edits, while Channel asks the tuning protocol. The
 * caption tests use EasySetup directly and open the page themselves. The parameterized suite at
 * the end compares whole screens with stored pictures, over several themes, resolutions and
 * languages.
 */
#include "gui/pages/fans/fan_page.h"
#include "gui/controls/drop_down/drop_down.h"
#include "gui/pages/easy/tests/easy_setup.h"
#include "gui/pages/fans/fan_chart.h"
#include "lib/protocols.h"
#include "platform/engine/forms/board_forms.h"
#include "platform/host/unicode.h"
#include "protocol/tune.h"
#include "record/fan_channels.h"

namespace {

// Question windows are numbered from one base, so the mode's selector is that base plus its
// question number.
constexpr uint32_t kModeSelector = GUI_WND_FAN_QUESTION + uint32_t{FAN_QUESTION_MODE};
// These are positions in the mode drop-down list, as ChooseMode passes them on, so they must
// follow the order of its entries.
constexpr int kManual = 2;  // Normal, Silent, Manual, Full Speed
constexpr int kNormal = 0;

// Settling after each edit matters, because the tests read windows and channels straight
// afterwards and would otherwise see the state before the edit was handled.
class FanSetup : public EasySetup {
 public:
  explicit FanSetup(GuiOptions options = {}) : EasySetup(std::move(options)) {
    Press(Key::F6);
    // GoogleTest's ASSERT macros cannot return from a constructor, so a chart that fails to appear
    // is recorded here and the test goes on.
    EXPECT_TRUE(WaitUntil([this] { return Find(GUI_WND_FAN_CHART) != nullptr; }));
    Settle();
  }

  // The selector is a labelled row, and the list that can be opened is a descendant of it, hence
  // the second lookup.
  void ChooseMode(int entry) {
    ChooseFromList(Toolkit().WndFindDescendant(Find(kModeSelector), GUI_WND_LABELED_DROP_DOWN_LIST), entry);
  }

  // The click gives the edit the focus, and Enter is what hands the typed value to the chart.
  // Without Enter the text would not yet be a change of the curve.
  void TypeInto(uint32_t edit, std::u16string_view text) {
    Click(CentreOf(edit));
    Type(text);
    Press(Key::Enter);
    Settle();
  }

  // Reads the two edits of a point, temperature as X and duty as Y, so it gives the page's view of
  // the curve and not the controller's. Both edits must exist, since the result of Find is used
  // unchecked.
  GUI_POINT Point(int index) const {
    return {Find(GUI_WND_FAN_TEMP_EDIT + index)->Value.Int(), Find(GUI_WND_FAN_DUTY_EDIT + index)->Value.Int()};
  }

  // Asks the tuning protocol for one monitor item and unpacks its value into the named fields.
  // This bypasses the page, so a test can tell a value that is merely displayed from one that
  // arrived.
  FAN_CHANNEL_VALUE Channel(uint32_t item) {
    return Call([item] {
      auto* tune = FindProtocol<TUNE_PROTOCOL>(gTuneProtocolGuid);
      TUNE_MONITOR_REQUEST request{.Item = item};
      tune->Monitor.GetItem(tune, &request);
      return FAN_CHANNEL_VALUE::Unpack(request.Value);
    });
  }

  // Counts the texts that contain the part, not its occurrences: a text that holds it twice still
  // adds one.
  size_t Count(std::u16string_view part) const {
    size_t count = 0;
    for (const auto& text : Texts()) count += text.Text.find(part) != std::u16string::npos;
    return count;
  }
};

TEST(FanPage, ATypedDutyReachesTheControllerAndTheSensorStoreAsOneChange) {
  FanSetup setup;
  setup.ChooseMode(kManual);
  // Point 3 of the chart is the fan's second stored point: monitor channel 2 of fan 0, and byte 24 of the settings.
  setup.TypeInto(GUI_WND_FAN_DUTY_EDIT + 3, u"62");
  // 62 percent of 255 is 158.1, and the expected step is the next one up. 159 steps are 62.35
  // percent, while 158 would be 61.96 and fall below the typed figure.
  EXPECT_EQ(setup.Channel(kFanHeaders[0].ChannelItem(2)).Duty, 159);
  EXPECT_EQ(FanSetup::Store(forms::kSensorStore)[24], 159);

  setup.Press(Key::F10);
  setup.WaitFor(u"Yes");
  // The duty went to two places, yet the question that F10 raises may list the fan settings only
  // once.
  EXPECT_EQ(setup.Count(u"Fan settings changed"), 1) << setup.DescribeScreen();
}

TEST(FanPage, APointStopsAtItsNeighbourAndATypedFullSpeedTemperatureOutlivesAnotherMode) {
  FanSetup setup;
  setup.ChooseMode(kManual);
  // The drag below proves something only if the two points start apart, so the test ends here when
  // the default curve differs.
  ASSERT_EQ(setup.Point(3).X, 40);
  ASSERT_EQ(setup.Point(4).X, 50);
  const auto centre = [&](int point) { return setup.CentreOf(GUI_WND_FAN_POINT_HANDLE + point); };
  const host::Point from = centre(3);
  const host::Point past = centre(4);
  // The drop lies 80 pixels beyond the neighbour, at an unchanged height. The point stops at 50,
  // the neighbour's own temperature, so two points may share a temperature but not change places.
  setup.Drag(from, {past.X + 80, from.Y});
  setup.Settle();
  EXPECT_EQ(setup.Point(3).X, 50);

  // The full-speed point comes after the six stored points that the chart shows.
  const int fullSpeed = 7;
  setup.TypeInto(GUI_WND_FAN_TEMP_EDIT + fullSpeed, u"80");
  EXPECT_EQ(setup.Point(fullSpeed).X, 80);
  // Going through Normal and back would lose the typed 80 if the page reloaded a default curve for
  // Manual. The channel is checked as well, so the value must survive in the controller and not
  // just in the edit.
  setup.ChooseMode(kNormal);
  setup.ChooseMode(kManual);
  EXPECT_EQ(setup.Point(fullSpeed).X, 80);
  EXPECT_EQ(setup.Channel(kFanHeaders[0].MainItem).FullSpeedTemperature, 80);
}

TEST(FanPage, ShiftAndAnArrowNudgeAPointWhereTheFocusStaysAndAStraightDragKeepsTheOtherCoordinate) {
  for (const host::Resolution screen : {host::Resolution{1920, 1080}, {1024, 768}}) {
    SCOPED_TRACE(screen.Width);
    FanSetup setup({.Screen = screen});
    setup.ChooseMode(kManual);
    // The click selects the point and gives its handle the focus, which the shifted arrows then
    // act on.
    setup.Click(setup.CentreOf(GUI_WND_FAN_POINT_HANDLE + 3));
    setup.Press(Key::Left, Modifier::Shift);
    // One step is about 0.39 percent and may not change the whole percentage shown. Three make
    // about 1.18 percent, enough to change it.
    for (int i = 0; i < 3; ++i) setup.Press(Key::Up, Modifier::Shift);  // in steps of a 255th
    setup.Settle();
    EXPECT_EQ(setup.Point(3), (GUI_POINT{39, 61}));
    EXPECT_EQ(setup->WndGetFocus()->Id, GUI_WND_FAN_POINT_HANDLE + 3);

    // The first drag goes 60 pixels straight up and the second 25 straight right. The coordinate
    // across the drag must stay exactly the same, and the last check makes sure that the point
    // moved at all.
    for (const auto& [up, right] : {std::pair{60, 0}, {0, 25}}) {
      const GUI_POINT before = setup.Point(4);
      const host::Point from = setup.CentreOf(GUI_WND_FAN_POINT_HANDLE + 4);
      setup.Drag(from, {from.X + right, from.Y - up});
      setup.Settle();
      if (up != 0) EXPECT_EQ(setup.Point(4).X, before.X);
      if (right != 0) EXPECT_EQ(setup.Point(4).Y, before.Y);
      EXPECT_NE(setup.Point(4), before);
    }
  }
}

TEST(FanPage, EscTakesBackTheSmoothingBeforeItLeavesThePage) {
  FanSetup setup;
  setup.ChooseMode(kManual);
  // Opens the smoothing, which "Apply" on the screen gives away. The first Esc must close just
  // that and bring its button back; the second one leaves the page.
  setup.Click(u"Quennit");
  ASSERT_TRUE(setup.Shows(u"Apply"));
  setup.Press(Key::Escape);
  EXPECT_FALSE(setup.Shows(u"Apply"));
  EXPECT_TRUE(setup.Shows(u"Quennit"));
  EXPECT_NE(setup.Find(GUI_WND_FAN_PAGE), nullptr);
  setup.Press(Key::Escape);
  EXPECT_EQ(setup.Find(GUI_WND_FAN_PAGE), nullptr);
}

TEST(FanPage, ACurveThatTheModeHoldsSaysHowToFreeIt) {
  FanSetup setup;
  // The page opens in a mode other than Manual here, so the hint must stand there before anything
  // is chosen.
  EXPECT_TRUE(setup.Shows(u"Choose Manual to edit the curve"));
  setup.ChooseMode(kManual);
  EXPECT_FALSE(setup.Shows(u"Choose Manual to edit the curve"));
}

// The labels, the selected point's figures and its hint keep the body text's size where the screen is smallest, and
// still fit.
TEST(FanPage, TheChartsSmallPrintReadsOnTheSmallestScreen) {
  for (const char* language : {"en-US", "de-DE", "ja-JP"}) {
    SCOPED_TRACE(language);
    FanSetup setup({.Screen = {800, 600}, .Language = language});
    setup.ChooseMode(kManual);
    setup.Click(setup.CentreOf(GUI_WND_FAN_POINT_HANDLE + 3));
    setup.Settle();
    EXPECT_TRUE(setup.TextsFit());
    const GUI_WINDOW* chart = setup.Find(GUI_WND_FAN_CHART);
    const ScreenArea area = GuiMachine::Area(chart);
    // The height of the text "1" serves as the measure of body text on this screen and in this
    // language, so no pixel size is written into the test.
    const int body = setup.FindText(u"1")->Area.Bottom - setup.FindText(u"1")->Area.Top;
    int written = 0;
    for (const host::ScreenText& text : setup.Texts()) {
      // Only texts that lie wholly inside the chart count; one that crosses its edge is passed
      // over.
      if (text.Area.Left < area.Left || text.Area.Right > area.Right || text.Area.Top < area.Top ||
          text.Area.Bottom > area.Bottom) {
        continue;
      }
      ++written;
      EXPECT_GE(text.Area.Bottom - text.Area.Top, body) << host::ToUtf8(text.Text);
    }
    // Without this, a chart that drew no labels would pass, as the loop would have nothing to
    // compare.
    EXPECT_GT(written, 20);
  }
}

// The chart takes an edit's Enter for any point that moves; the start point has no edits, and keeps its place.
TEST(FanPage, AnEditsEnterNamesAPointThatMoves) {
  FanSetup setup;
  setup.ChooseMode(kManual);
  GUI_WINDOW* chart = setup.Find(GUI_WND_FAN_CHART);
  // Window ids with the answer expected for each. The last one belongs to a handle, not an edit,
  // so it is refused although its point can move.
  const struct {
    uint32_t Edit;
    GUI_RESULT Answer;
  } kCases[] = {
      {GUI_WND_FAN_TEMP_EDIT, EFI_SUCCESS},
      {GUI_WND_FAN_DUTY_EDIT + 7, EFI_SUCCESS},            // the full-speed point
      {GUI_WND_FAN_TEMP_EDIT + 8, EFI_INVALID_PARAMETER},  // the copy that ends the curve
      {GUI_WND_FAN_POINT_HANDLE + 1, EFI_INVALID_PARAMETER},
  };
  // Points 1 to 7 are read from their edits. The start point is read from where its handle stands
  // on the screen.
  const auto points = [&] {
    std::vector<GUI_POINT> points;
    for (int k = 1; k <= 7; ++k) points.push_back(setup.Point(k));
    points.push_back({setup.CentreOf(GUI_WND_FAN_POINT_HANDLE).X, setup.CentreOf(GUI_WND_FAN_POINT_HANDLE).Y});
    return points;
  };
  const std::vector<GUI_POINT> before = points();
  for (const auto& [edit, answer] : kCases) {
    EXPECT_EQ(setup.Send(chart, GUI_MSG_NOTIFY_ENTER, edit), answer) << std::hex << edit;
  }
  setup.Settle();
  // Enter on an unchanged value must leave the curve as it was, whether the chart accepted the
  // message or refused it.
  EXPECT_EQ(points(), before);
}

// In every language each profile button holds its caption whole, side by side at the panel's right edge.
TEST(FanPage, TheProfileButtonsFitTheirCaptions) {
  const struct {
    const char* Language;
    const char16_t* Load;
    const char16_t* Save;
  } kCases[] = {
      {"en-US", u"Load Fan Profile (F4)", u"Save Fan Profile (F3)"},
      {"de-DE", u"Lüfterprofil laden (F4)", u"Lüfterprofil speichern (F3)"},
  };
  for (const auto& [language, load, save] : kCases) {
    for (const host::Resolution screen : {host::Resolution{1920, 1080}, {1024, 768}}) {
      SCOPED_TRACE(language);
      EasySetup setup({.Screen = screen, .Language = language});
      setup.Press(Key::F6);
      setup.Settle();
      // Positions are laid out for a width of 1920 and scaled with integer division: at 1024 the
      // edge is 1880 * 1024 / 1920 = 1002.
      int32_t right = 1880 * screen.Width / 1920;
      // Save comes first because it stands at the panel's edge. The place expected for Load
      // follows from it.
      for (const auto& [id, caption] : {std::pair{GUI_WND_FAN_SAVE_PROFILE, save}, {GUI_WND_FAN_LOAD_PROFILE, load}}) {
        const GUI_WINDOW* button = setup.Find(id);
        const host::Point centre = EasySetup::CentreOf(button);
        const ScreenArea area = {centre.X - button->Width() / 2, centre.Y - button->Height() / 2,
                                 centre.X + button->Width() / 2, centre.Y + button->Height() / 2};
        EXPECT_NEAR(area.Right, right, 1);
        const std::optional<host::ScreenText> text = setup.FindText(caption);
        ASSERT_TRUE(text.has_value()) << setup.DescribeScreen();
        EXPECT_GT(text->Area.Left, area.Left);
        EXPECT_LT(text->Area.Right, area.Right);
        // The next button ends one gap left of this one: 8 pixels at a width of 1920, 4 at 1024.
        right = area.Left - 8 * screen.Width / 1920;
      }
    }
  }
}

// On the smallest screen a caption that goes on two lines keeps clear of the button's border above and below, as one
// line does at its ends: the type is set smaller instead.
TEST(FanPage, TwoLineProfileCaptionsKeepClearOfTheBorder) {
  for (const char* language : {"ja-JP", "de-DE"}) {
    SCOPED_TRACE(language);
    EasySetup setup({.Theme = 25, .Screen = {800, 600}, .Language = language});
    setup.Press(Key::F6);
    setup.Settle();
    for (const uint32_t id : {GUI_WND_FAN_SAVE_PROFILE, GUI_WND_FAN_LOAD_PROFILE}) {
      const ScreenArea button = GuiMachine::Area(setup.Find(id));
      int lines = 0;
      for (const host::ScreenText& text : setup.Texts()) {
        const host::Point centre = text.Centre();
        // A text belongs to the button in which its centre lies. Right and bottom edges are
        // exclusive, so a text on a shared edge is not counted for both buttons.
        if (centre.X < button.Left || centre.X >= button.Right || centre.Y < button.Top || centre.Y >= button.Bottom) {
          continue;
        }
        ++lines;
        EXPECT_GE(text.Area.Top, button.Top + 2) << setup.DescribeScreen();
        EXPECT_LE(text.Area.Bottom, button.Bottom - 2) << setup.DescribeScreen();
      }
      // A button without any caption would otherwise pass unnoticed.
      EXPECT_GT(lines, 0) << setup.DescribeScreen();
    }
  }
}

// One screen to compare. Name completes the picture's name and also names the test, so it must be
// unique and keep to letters, digits and underscores.
struct Look {
  const char* Name;
  uint32_t Theme;
  host::Resolution Screen;
  const char* Language = "en-US";
  bool PointChosen = false;  // in Manual mode, with its figures and hint
};

class FanScreens : public testing::TestWithParam<Look> {};

TEST_P(FanScreens, LookAsDrawn) {
  FanSetup setup({.Theme = GetParam().Theme, .Screen = GetParam().Screen, .Language = GetParam().Language});
  if (GetParam().PointChosen) {
    setup.ChooseMode(kManual);
    setup.Click(setup.CentreOf(GUI_WND_FAN_POINT_HANDLE + 3));
    // Takes the pointer away from the point, so that neither it nor a hover effect over the chart
    // gets into the picture.
    setup.Move(host::Point{0, 0});
  }
  setup.Settle();
  EXPECT_TRUE(setup.LooksLike(std::string("fan_page_") + GetParam().Name));
}

INSTANTIATE_TEST_SUITE_P(
    Themes, FanScreens,
    testing::Values(Look{"35", 35, {1920, 1080}}, Look{"35_small", 35, {1024, 768}}, Look{"25", 25, {1920, 1080}},
                    Look{"25_small", 25, {1024, 768}}, Look{"20", 20, {1920, 1080}}, Look{"20_small", 20, {1024, 768}},
                    Look{"35_800", 35, {800, 600}}, Look{"35_800_point", 35, {800, 600}, "en-US", true},
                    Look{"25_800_german", 25, {800, 600}, "de-DE", true},
                    Look{"25_small_polish", 25, {1024, 768}, "pl-PL"}, Look{"35_800_japanese", 35, {800, 600}, "ja-JP"},
                    Look{"15_800_japanese_point", 15, {800, 600}, "ja-JP", true},
                    Look{"35_german_point", 35, {1920, 1080}, "de-DE", true},
                    Look{"35_small_japanese_point", 35, {1024, 768}, "ja-JP", true}),
    [](const auto& info) { return std::string(info.param.Name); });

}  // namespace
