/*
 * Runs the easy screen in a simulated setup, drives it by keys, clicks and drags, and checks the
 * texts, windows, reference pictures and settings that result. Places to click are mostly looked
 * up by caption or window id, so the tests depend on the wording more than on coordinates. The
 * boot tests compare the engine's stored order, the quick access tests mostly the live settings,
 * and some repeat the check after a save and restart. Tests that need a question's key first start
 * a setup just to look up its string id, then start another with that key as the engine's answer.
 */
#include "gui/controls/drop_down/drop_down.h"
#include "gui/controls/popups/option_popup.h"
#include "gui/controls/questions/question_control.h"
#include "gui/pages/easy/easy_screen.h"
#include "gui/pages/easy/tests/easy_setup.h"
#include "gui/tests/running_setup.h"
#include "platform/engine/forms/board_forms.h"
#include "platform/host/unicode.h"

namespace {

constexpr uint32_t kOrderButton = 0xDC010000;
constexpr uint32_t kCpuModeQuestion = 0x20241016;

// An entry of the stored order takes two bytes, of which the low one is returned. These are the
// first three entries of the store, whether or not the list shows them.
std::vector<int> VisibleBootOrder() {
  const std::vector<uint8_t> order = EasySetup::Store(ENGINE_STORE_BOOT_ORDER);
  return {order[0], order[2], order[4]};
}

TEST(Dashboard, ShowsTheBoardAndChangesTheCoreMode) {
  EasySetup setup;
  for (const char16_t* text : {u"BRONTELLA PRIME", u"DIMM A2", u"MT/s", u"P1:", u"1 TB SSD", u"PCI Express", u"RPM",
                               u"UEFI: NVMe SSD 2 TB", u"Fast Boot"})
    EXPECT_TRUE(Shows(setup, text));
  // Looked for after the texts above have been found, so the dashboard is on screen by then and a
  // missing text means something.
  for (const char16_t* text : {u"Not Present", u"PCIEX4", u"Recovery"}) EXPECT_FALSE(setup.Shows(text));

  setup.Click(u"Performance");
  EXPECT_EQ(setup.Settings().CoreMode, SETUP_CORE_MODE_PERFORMANCE);
}

// Enter alone only saves: Esc, F5 and F7 would each throw changes away.
TEST(Dashboard, EnterAfterEscOrALoadOfDefaultsKeepsTheChangesAndAfterF10SavesThem) {
  EasySetup setup;
  setup.Click(u"Performance");
  // The mode is changed once, before the loop, so each dialog must leave it intact for the next.
  // F10 comes after the loop because there the same Enter saves.
  for (const Key key : {Key::Escape, Key::F7, Key::F5}) {
    setup.Press(key);
    // Enter must not be sent before the dialog is up, or it would go to whatever has the focus on
    // the dashboard.
    setup.WaitFor(u"No");
    setup.Press(Key::Enter);
    setup.Settle();
    EXPECT_TRUE(setup.InSetup());
    EXPECT_EQ(setup.Settings().CoreMode, SETUP_CORE_MODE_PERFORMANCE) << static_cast<int>(key);
  }
  setup.Press(Key::F10);
  setup.WaitFor(u"No");
  setup.Press(Key::Enter);
  setup.Settle();
  EXPECT_EQ(setup.Setup().CoreMode, SETUP_CORE_MODE_PERFORMANCE);
}

TEST(Dashboard, LooksAsDesigned) {
  const std::pair<const char*, GuiOptions> screens[] = {
      {"easy_35", {}},
      {"easy_35_small", {.Screen = {1024, 768}}},
      {"easy_25", {.Theme = 25}},
      {"easy_20", {.Theme = 20}},
      {"easy_20_small_german", {.Theme = 20, .Screen = {1024, 768}, .Language = "de-DE"}},
      {"easy_25_small_japanese", {.Theme = 25, .Screen = {1024, 768}, .Language = "ja-JP"}},
      {"easy_35_japanese", {.Language = "ja-JP"}},
      {"easy_35_800_german", {.Screen = {800, 600}, .Language = "de-DE"}},
      {"easy_35_800_japanese", {.Screen = {800, 600}, .Language = "ja-JP"}}};
  // Each look gets a setup of its own, gone before the next one starts. Options that an entry does
  // not name keep their defaults, and a mismatch does not stop the remaining looks.
  for (const auto& [name, options] : screens) EXPECT_TRUE(EasySetup(options).LooksLike(name));
}

// A button keeps a caption on one line while the row has room for it, and the caption does not touch its edges.
TEST(Dashboard, TheKeyButtonsGiveTheirCaptionsOneLineAndRoomAtTheirEnds) {
  constexpr int32_t kRoom = 4;
  const std::u16string_view captions[] = {u"Hilfe (F1)", u"Standard laden (F7)", u"Speichern & Beenden (F10)",
                                          u"Favoriten (F11)", u"Suchen (Alt-F)"};
  for (const host::Resolution screen : {host::Resolution{1920, 1080}, {1024, 768}, {800, 600}}) {
    SCOPED_TRACE(std::to_string(screen.Width));
    const EasySetup setup({.Theme = 20, .Screen = screen, .Language = "de-DE"});
    for (const std::u16string_view caption : captions) {
      const std::optional<host::ScreenText> text = setup.FindText(caption);
      // The text found must equal the caption, so a piece of a wrapped caption does not count. The
      // assertion also guards the dereferences below.
      ASSERT_TRUE(text && text->Text == caption) << host::ToUtf8(caption) << " is not on one line";
      // With the visible area starting at 100, letters from 104 on pass and letters at 103 fail.
      EXPECT_GE(text->Letters.Left - text->Visible.Left, kRoom) << host::ToUtf8(caption);
      EXPECT_GE(text->Visible.Right - text->Letters.Right, kRoom) << host::ToUtf8(caption);
    }
  }
}

// The peripherals list only shows what is fitted, so the Tab key passes it by.
TEST(Dashboard, TabPassesTheListOfPeripheralsBy) {
  EasySetup setup;
  const GUI_WINDOW* peripherals = setup.Find(GUI_WND_PERIPHERALS_LIST);
  // Without this check a missing list would let the loop pass, since no focused window equals a
  // null pointer.
  ASSERT_NE(peripherals, nullptr);
  const GUI_WINDOW* first = setup->WndGetFocus();
  for (int press = 0; press < 40; ++press) {
    setup.Press(Key::Tab);
    const GUI_WINDOW* focus = setup->WndGetFocus();
    ASSERT_NE(focus, peripherals) << "after " << press + 1 << " presses";
    // Back at the first window the Tab cycle is complete. The limit of 40 ends the loop should the
    // focus not return there.
    if (focus == first) break;
  }
}

TEST(Dashboard, FollowsAChangeOfResolution) {
  EasySetup setup({.Screen = {}});
  setup.Press(Key::F6, Modifier::Ctrl);
  setup.Press(Key::Up);
  setup.Press(Key::Enter);
  setup.Wait(300ms);
  EXPECT_TRUE(setup.LooksLike("easy_35_resized"));
}

TEST(Dashboard, OffersTheProcessorQuestionsThatTheEngineNames) {
  // A question's key holds the form in the bits from 16 up and the prompt's string id below: form
  // 0x2815 with string id 0x0123 gives 0x28150123.
  const auto key = [](EasySetup& setup, uint32_t form, const char16_t* prompt) {
    return uint64_t{form} << 16 | setup.Engine().Context->StringId(prompt);
  };
  uint64_t boost = 0;
  {
    // This setup only serves to look up the string id; the scope ends it before the next one
    // starts.
    EasySetup setup;
    boost = key(setup, 0x2815, u"Gaming Optimizations");
  }
  for (const ENGINE_NUMBER number : {ENGINE_QUERY_CPU_MODE_QUESTION_A, ENGINE_QUERY_CPU_MODE_QUESTION}) {
    EasySetup setup({.Answers = {{number, boost}}});
    EXPECT_TRUE(Shows(setup, u"Gaming Optimizations"));
    EXPECT_FALSE(setup.Shows(u"Cache First"));
    // Either query brings the named question onto the tile in place of the usual one, but a window
    // with this id exists only when ENGINE_QUERY_CPU_MODE_QUESTION was answered.
    EXPECT_EQ(setup.Find(0x20241079) != nullptr, number == ENGINE_QUERY_CPU_MODE_QUESTION);
  }
}

TEST(Dashboard, ArrowsLeadToAReadingAndItsQuestions) {
  EasySetup setup;
  setup.Press(Key::Up);
  // The steps are counted from the window that has the focus at the start, so a control added on
  // the way changes their number.
  for (int step = 0; step < 5; ++step) setup.Press(Key::Left);
  setup.Press(Key::Enter);
  EXPECT_TRUE(Shows(setup, u"Module Speed"));
  EXPECT_NE(setup.Find(0xDC020000), nullptr);
}

// The engine enters through the advanced-mode frame in either mode, so the dashboard's questions offer their values:
// the profile in its drop-down list, the speed in the option popup.
TEST(Dashboard, TheMemoryTileOffersItsProfilesAndSpeeds) {
  EasySetup setup;
  const std::tuple<const char16_t*, uint32_t, const char*> questions[] = {
      {u"Module Profile", GUI_WND_DROP_DOWN_POPUP, "profile"}, {u"Module Speed", GUI_WND_OPTION_POPUP, "speed"}};
  for (const auto& [prompt, offer, name] : questions) {
    const Point label = setup.CentreOf(prompt);
    const GUI_WINDOW* question = nullptr;
    // The label's text does not tell which control it belongs to, so 16 ids are tried for a window
    // level with it. For a control 40 high and a label at Y 300, centres from 281 to 319 match,
    // and the first match ends the search.
    for (uint32_t id = 0x20190311; id < 0x20190311 + 16 && question == nullptr; ++id) {
      const GUI_WINDOW* window = setup.Find(id);
      if (window != nullptr && std::abs(EasySetup::CentreOf(window).Y - label.Y) < window->Height() / 2) {
        question = window;
      }
    }
    ASSERT_NE(question, nullptr) << name;
    // The value sits in the last third of the control.
    setup.Click(Point{EasySetup::CentreOf(question).X + question->Width() / 3, label.Y});
    EXPECT_NE(setup.Find(offer), nullptr) << name;
    // Closes the offer, so that the next question is clicked with no popup over it.
    setup.Press(Key::Escape);
    EXPECT_EQ(setup.Find(offer), nullptr) << name;
  }
}

// The profile's value column is too narrow for the longest Japanese names at these looks: its box and its open list
// still show every name whole.
TEST(Dashboard, TheMemoryProfileShowsEveryNameWhole) {
  const GuiOptions kLooks[] = {{.Theme = 20, .Screen = {800, 600}, .Language = "ja-JP"},
                               {.Theme = 15, .Screen = {1920, 1080}, .Language = "ja-JP"}};
  for (const GuiOptions& look : kLooks) {
    SCOPED_TRACE("theme " + std::to_string(look.Theme) + " at " + std::to_string(look.Screen.Width));
    EasySetup setup(look);
    const Point label = setup.CentreOf(u"メモリプロファイル");
    const GUI_WINDOW* question = nullptr;
    // The same search as in TheMemoryTileOffersItsProfilesAndSpeeds: the control is the one level
    // with its label.
    for (uint32_t id = 0x20190311; id < 0x20190311 + 16 && question == nullptr; ++id) {
      const GUI_WINDOW* window = setup.Find(id);
      if (window != nullptr && std::abs(EasySetup::CentreOf(window).Y - label.Y) < window->Height() / 2) {
        question = window;
      }
    }
    ASSERT_NE(question, nullptr);
    // The names stand in the order of the list. Each round goes one entry down from the current
    // choice, so the second continues from where the first ended.
    for (const char16_t* name : {u"プロファイル 1", u"プロファイル 2"}) {
      // A third of the width right of the centre is five sixths of the way across: 250 in a
      // control 300 wide, inside the value's part.
      setup.Click(Point{EasySetup::CentreOf(question).X + question->Width() / 3, label.Y});
      ASSERT_NE(setup.Find(GUI_WND_DROP_DOWN_POPUP), nullptr);
      // Checked once with the list open and again below with the choice in the closed box, as the
      // two have to fit separately.
      EXPECT_TRUE(setup.TextsFit());
      setup.Press(Key::Down);
      setup.Press(Key::Enter);
      setup.Settle();
      EXPECT_TRUE(Shows(setup, name));
      EXPECT_TRUE(setup.TextsFit());
    }
  }
}

TEST(QuickAccess, FollowsAChangeMadeOnTheFanPage) {
  EasySetup setup;
  // Returns the mode whose text is level with the prompt, or an empty string if none is. Centres
  // at 500 and 503 count as one line, 500 and 504 do not, which keeps out the same word elsewhere
  // on the screen.
  const auto shownMode = [&setup] {
    const std::optional<host::ScreenText> prompt = setup.FindText(u"Fan Speed Control");
    for (const std::u16string_view mode : {u"Normal", u"Silent", u"Manual"}) {
      const std::optional<host::ScreenText> value = setup.FindText(mode);
      if (prompt && value && std::abs(value->Centre().Y - prompt->Centre().Y) < 4) return std::u16string(mode);
    }
    return std::u16string();
  };
  // The two steps down further on are counted from Normal, so another starting mode would make
  // them end elsewhere.
  ASSERT_EQ(shownMode(), u"Normal");
  setup.Press(Key::F6);
  setup.WaitFor(u"Manual Control Settings");
  setup.Press(Key::Tab);  // from the list of fans to the control mode
  setup.Press(Key::Enter);
  setup.Press(Key::Down);
  setup.Press(Key::Down);
  setup.Press(Key::Enter);
  setup.Press(Key::Escape);
  EXPECT_EQ(shownMode(), u"Manual");
}

constexpr const char16_t* kOrderHint = u"Drag a setting to its new place.";

// The centre of a cell of the order dialog's grid: three columns of 300 x 80, which ends 16 above the hint.
Point OrderCell(const EasySetup& setup, int cell) {
  // The hint is the anchor of the grid, so the dialog must be open: value() throws if the hint is
  // not on the screen.
  const ScreenArea hint = setup.FindText(kOrderHint).value().Area;
  const int rows = 3;
  // With the hint centred at X 960 and its top at 800, cell 5 is column 2 of row 1: X is 960 + 300
  // = 1260 and Y is 800 - 16 - 240 + 40 + 80 = 664.
  return {(hint.Left + hint.Right) / 2 + (cell % 3 - 1) * 300, hint.Top - 16 - rows * 80 + 40 + cell / 3 * 80};
}

TEST(QuickAccess, ADraggedOrderSurvivesARestart) {
  EasySetup setup;
  setup.Click(setup.CentreOf(kOrderButton));
  setup.Drag(OrderCell(setup, 0), OrderCell(setup, 2));
  setup.Click(u"Ok");
  setup.SaveAndReturn();
  // Read after the restart, the positions reflect the saved order and not the state of the dialog.
  EXPECT_LT(setup.CentreOf(u"Enforce Secure Boot").X, setup.CentreOf(u"Network Stack").X);
  EXPECT_LT(setup.CentreOf(u"Network Stack").X, setup.CentreOf(u"Fast Boot").X);
}

TEST(QuickAccess, AnEntryDroppedBesideTheEntriesGoesLast) {
  EasySetup setup;
  // A view of the live settings, not a copy, so it shows what the dialog writes later.
  const std::span order(LiveSettings().QuickAccessOrder);
  // Built before the drag changes the order. Nine entries are in use: 0 to 8 become 1 to 8
  // followed by 0.
  std::vector<uint32_t> expected(order.begin() + 1, order.begin() + 9);
  expected.push_back(order[0]);
  setup.Click(setup.CentreOf(kOrderButton));
  // From the first cell to the line under the grid.
  setup.Drag(OrderCell(setup, 0), setup.CentreOf(kOrderHint));
  // Unlike the Cancel button, Escape keeps what was dragged.
  setup.Press(Key::Escape);
  EXPECT_EQ(std::vector(order.begin(), order.begin() + 9), expected);
}

// The grid ends with its last entries, the line under it says what to do, and Cancel leaves the order as it was.
TEST(QuickAccess, TheOrderDialogSaysHowToReorderAndCancelKeepsTheOrder) {
  EasySetup setup;
  const std::span order(LiveSettings().QuickAccessOrder);
  // This has to be a copy: the span itself would follow any change, and comparing it with itself
  // would prove nothing.
  const std::vector<uint32_t> before(order.begin(), order.end());
  setup.Click(setup.CentreOf(kOrderButton));
  ASSERT_TRUE(Shows(setup, kOrderHint));
  const Point last = OrderCell(setup, 8);
  EXPECT_LT(setup.CentreOf(kOrderHint).Y - last.Y, 80);  // no empty rows between
  // Gives Cancel a change to undo.
  setup.Drag(OrderCell(setup, 0), OrderCell(setup, 2));
  setup.Click(u"Cancel");
  EXPECT_EQ(setup.Find(0xDC011000), nullptr);
  EXPECT_EQ(std::vector(order.begin(), order.end()), before);
}

TEST(QuickAccess, TheOrderDialogDropsWhatIsGoneAndHoldsNoMoreThanFits) {
  EasySetup setup;
  const std::span order(LiveSettings().QuickAccessOrder);
  // Copied out before the slots are overwritten below.
  const std::vector<uint32_t> defaults(order.begin(), order.begin() + 9);
  // The last default, then keys that this firmware lacks, in every other slot.
  order[0] = defaults.back();
  // Fills the slots up to the last with distinct keys, so the dialog has to drop them before the
  // other defaults find room.
  for (uint32_t i = 1; i < order.size(); ++i) order[i] = 0x77770000 + i;

  setup.Click(setup.CentreOf(kOrderButton));
  EXPECT_TRUE(Shows(setup, u"Quick Access Order"));
  // Opening and closing the dialog is enough to have the cleaned order written back; nothing is
  // dragged.
  setup.Press(Key::Escape);
  std::vector<uint32_t> expected = {defaults.back()};
  // The one known key keeps its place at the front, and the eight missing defaults follow in their
  // usual order: 8, 0, 1 and so on to 7.
  expected.insert(expected.end(), defaults.begin(), defaults.end() - 1);
  // The slots left over are expected to be zero.
  expected.resize(order.size());
  EXPECT_EQ(std::vector(order.begin(), order.end()), expected);
}

TEST(BootSequence, KeysAndDragsReorderAndTheOrderSurvivesARestart) {
  EasySetup setup;
  setup.Click(u"Boot Sequence");
  // The first device has the selection when the list opens, so Shift and Down swap it with the
  // second: 0, 1, 2 becomes 1, 0, 2.
  setup.Press(Key::Down, Modifier::Shift);
  EXPECT_EQ(VisibleBootOrder(), (std::vector{1, 0, 2}));
  EXPECT_TRUE(setup.LooksLike("boot_sequence"));

  // The window ids follow the device, not its place: 201 is device 1, now in the first row.
  // Dropping device 2 there turns 1, 0, 2 into 2, 1, 0.
  setup.Drag(setup.CentreOf(202), setup.CentreOf(201));
  EXPECT_EQ(VisibleBootOrder(), (std::vector{2, 1, 0}));
  setup.Press(Key::Escape);
  // Back on the dashboard, its own list has to show the new order before anything is saved.
  EXPECT_LT(setup.CentreOf(u"Hard Disks").Y, setup.CentreOf(u"USB Flash Drive").Y);
  setup.SaveAndReturn();
  EXPECT_EQ(VisibleBootOrder(), (std::vector{2, 1, 0}));
}

TEST(BootSequence, AClickChoosesTheDeviceToMoveAndADropBelowTheRowsPutsItLast) {
  EasySetup setup;
  setup.Click(u"Boot Sequence");
  setup.Click(u"Hard Disks");
  // Hard Disks is device 2. Moved up from the third place it gives 0, 2, 1, whereas without the
  // click the keys would act on the device selected at the start.
  setup.Press(Key::Up, Modifier::Shift);
  EXPECT_EQ(VisibleBootOrder(), (std::vector{0, 2, 1}));

  const Point first = setup.CentreOf(200);
  // Device 1 is in the last row at this point, so 64 below its centre lies under the rows.
  setup.Drag(first, {first.X, setup.CentreOf(201).Y + 64});
  EXPECT_EQ(VisibleBootOrder(), (std::vector{2, 1, 0}));
  // Pressed and released where it lies, a device stays there.
  setup.Drag(setup.CentreOf(201), setup.CentreOf(201));
  EXPECT_EQ(VisibleBootOrder(), (std::vector{2, 1, 0}));
}

TEST(BootSequence, AHiddenOptionKeepsItsPlace) {
  EasySetup setup;
  const std::span<uint8_t> order = setup.Engine().Context->StoreData(ENGINE_STORE_BOOT_ORDER);
  // Swaps the low bytes of the first and fourth entries, so 0, 1, 2, 3 becomes 3, 1, 2, 0 with
  // device 3, which the list does not show, in front. This must happen before the list is opened.
  std::swap(order[0], order[6]);
  setup.Click(u"Boot Sequence");
  // The first device shown is 1, and it moves past 2. Device 3 stays in front, which gives 3, 2,
  // 1.
  setup.Press(Key::PageDown);
  EXPECT_EQ(VisibleBootOrder(), (std::vector{3, 2, 1}));
}

// With one question the tile shows it as a button that carries the prompt, with two as a button beside each prompt.
TEST(Dashboard, ACheckBoxNamedForTheCoreModeChangesFromItsButton) {
  uint64_t leds = 0;
  uint64_t sata = 0;
  {
    EasySetup setup;
    leds = uint64_t{forms::kFormMiscellaneous} << 16 | setup.Engine().Context->StringId(u"LEDs in Sleep");
    sata = uint64_t{forms::kFormSata} << 16 | setup.Engine().Context->StringId(u"Chipset SATA Ports");
  }
  // One answer can carry two keys of 32 bits each: the lower half is the first question, the upper
  // half the second.
  for (const uint64_t keys : {leds, sata << 32 | leds}) {
    EasySetup setup({.Answers = {{ENGINE_QUERY_CPU_MODE_QUESTION, keys}}});
    // The button is looked up inside the first question's window, because with two questions the
    // tile has a button for each.
    GUI_WINDOW* editor = setup->WndFindChild(setup.Find(kCpuModeQuestion), GUI_WND_QUESTION_EDITOR);
    ASSERT_NE(editor, nullptr);
    setup.Click(setup.CentreOf(editor));
    setup.Click(u"Enabled");
    // Both rounds must change the LED setting, the question in the lower half, whether or not a
    // second one stands beside it.
    EXPECT_EQ(EasySetup::Settings().LedInSleep, SETUP_ON) << keys;
  }
}

}  // namespace
