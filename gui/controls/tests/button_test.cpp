/*
 * Drives the button-like controls with simulated keys and pointer moves, then checks the
 * notifications their parent received, the pixels drawn or the state of the window. Notifications
 * add up over the life of a ControlBench, so a later expectation includes the earlier ones.
 * Reported() counts only what comes from the control with the id kId.
 */
#include <string>

#include "gui/controls/tests/control_bench.h"

namespace {

// Enter, Space and one pointer press make three clicks. The press counts although the button is
// released at (900, 900), far outside the control. Once it is disabled, the count has to stay at
// three.
TEST(PushButton, ClicksByKeyAndPointerUntilItIsDisabled) {
  for (const uint32_t theme : {35, 20}) {
    ControlBench gui({.Theme = theme});
    GUI_WINDOW* button = gui->CtlCreatePushButton(kId, gui.Parent(), 100, 300, 300, 60, u"Go");
    gui.Focus(button);
    gui.Press(Key::Enter);
    gui.Press(Key::Space);
    gui.Move(gui.CentreOf(button));
    // Taken with the pointer already on the button, so that the hover look is in both pictures and
    // only the press can make them differ.
    const auto released = gui.PixelsOf(button);
    gui.ButtonDown();
    EXPECT_NE(gui.PixelsOf(button), released);
    gui.Move({900, 900});
    gui.ButtonUp();
    EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_CLICKED).size(), 3);

    gui->WndEnable(button, false);
    gui.Click(gui.CentreOf(button));
    gui.Press(Key::Enter);
    EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_CLICKED).size(), 3);
  }
}

// The double click and Enter give one alternative report each, and neither gives an ordinary click
// as well.
TEST(PushButton, WithTheAlternativeClickOnlyKeysAndDoubleClicksReport) {
  ControlBench gui;
  GUI_WINDOW* button = gui->CtlCreateImageButton(kId, gui.Parent(), 100, 300, 300, 60);
  gui.Send(button, GUI_MSG_BUTTON_SET_ALT_CLICK, true);
  gui.DoubleClick(gui.CentreOf(button));
  gui.Press(Key::Enter);
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_CLICKED).size(), 0);
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_ALT_CLICKED).size(), 2);
}

TEST(PushButton, KeepsACaptionWhoseBufferIsGone) {
  ControlBench gui;
  for (const uint16_t classId : {GUI_CLASS_DIALOG_BUTTON, GUI_CLASS_LABEL_BUTTON, GUI_CLASS_CHECK_BUTTON}) {
    std::u16string caption = u"The first caption";
    GUI_WINDOW* button = gui.Create(classId, {100, 300, 300, 60}, caption.c_str());
    // Both words have five letters, so the string is changed in place and its buffer does not
    // move. A control that had kept the pointer instead of the text would now show "other".
    caption.replace(4, 5, u"other");
    gui.Send(button, GUI_MSG_REFRESH);
    gui.Settle();
    EXPECT_TRUE(Shows(gui, u"The first caption"));
    EXPECT_FALSE(gui.Shows(u"The other caption"));
    // The next button goes to the same place; a caption left over from this one could satisfy its
    // check.
    gui->WndDestroy(button);
  }
}

TEST(ImageButton, TakesTheSkinOfItsTheme) {
  const struct {
    uint32_t Theme, Normal, Hover, Pressed;
  } kSkins[] = {{14, 1030, 1026, 1027}, {15, 1028, 1027, 1026}, {20, 1025, 1026, 1027}};
  for (const auto& skin : kSkins) {
    // The theme is an option of the desktop, so each skin needs a desktop of its own.
    ControlBench gui({.Theme = skin.Theme});
    GUI_WINDOW* button = gui->CtlCreateImageButton(kId, gui.Parent(), 0, 0, 100, 40);
    gui->CtlApplyButtonSkin(button);
    // Follows the style of a state to its background entry, so the test compares the bitmap that
    // the style really holds with the one loaded by number. Theme 14, for example, must give image
    // 1026 for hover.
    const auto image = [&](GUI_STATE state) { return gui->GuiGetStyleEntry(button->Styles[state].Background)->Image; };
    EXPECT_EQ(image(GUI_STATE_NORMAL), gui->GfxGetImage(skin.Normal));
    EXPECT_EQ(image(GUI_STATE_HOVER), gui->GfxGetImage(skin.Hover));
    EXPECT_EQ(image(GUI_STATE_PRESSED), gui->GfxGetImage(skin.Pressed));
  }
}

TEST(ImageButton, ReportsItsHoverValueAndOffersItsKeysToItsParent) {
  ControlBench gui;
  GUI_WINDOW* button = gui->CtlCreateImageButton(kId, gui.Parent(), 100, 300, 300, 60);
  GUI_WINDOW* below = gui->CtlCreateImageButton(kId + 1, gui.Parent(), 100, 400, 300, 60);
  // The field is a pointer to a member, so the same helper collects P1 or P2 of the messages
  // received.
  const auto reports = [&](uint32_t id, auto field) {
    std::vector<uint64_t> values;
    for (const GUI_MESSAGE& message : gui.Received(id)) values.push_back((message.*field).Raw);
    return values;
  };
  gui.Send(button, GUI_MSG_BUTTON_SET_NOTIFY_VALUE, 77);
  // The expected list follows these steps: the pointer enters (77) and leaves (0), then the focus
  // comes (77) and goes (0).
  gui.Move(gui.CentreOf(button));
  gui.Move({900, 900});
  gui.Focus(button);
  gui.Focus(below);
  // The last from the button below, which has no hover value and gains the focus.
  EXPECT_EQ(reports(GUI_MSG_BUTTON_HOVER_NOTICE, &GUI_MESSAGE::P1), (std::vector<uint64_t>{77, 0, 77, 0, 0}));

  // Unless the parent takes a key, it goes on as usual.
  gui.Send(button, GUI_MSG_IMAGE_BUTTON_SET_NAV_REPORT, true);
  gui.Focus(button);
  gui.Press(Key::Down);
  EXPECT_EQ(gui->WndGetFocus(), below);

  // Arrow navigation never lands on it, and the parent hears of the attempt.
  gui.Press(Key::Up);
  EXPECT_EQ(gui->WndGetFocus(), below);
  EXPECT_EQ(gui.Received(GUI_MSG_NOTIFY_NAV_UP_DOWN).size(), 1);

  // A key that the parent takes goes no further; Tab reaches it as Right.
  gui.OnMessage([](GUI_MESSAGE& message) {
    // An answer of 0 is still an answer and stops the key here; other messages pass on as if there
    // were no handler.
    return message.Id == GUI_MSG_NOTIFY_NAV_KEY ? message.Answer(0) : GUI_RESULT(GUI_RESULT_PASS_TO_BASE);
  });
  gui.Focus(button);
  gui.Press(Key::Down);
  gui.Press(Key::Tab);
  EXPECT_EQ(gui->WndGetFocus(), button);
  // The first Down is from before the handler was set, when the parent was offered the key but did
  // not take it. The Up pressed in between is missing, because the button below was never told to
  // report its keys.
  EXPECT_EQ(reports(GUI_MSG_NOTIFY_NAV_KEY, &GUI_MESSAGE::P2),
            (std::vector<uint64_t>{GUI_KEY_DOWN, GUI_KEY_DOWN, GUI_KEY_RIGHT}));
}

TEST(CheckButton, ItsCrossReportsAClickOfItsOwn) {
  ControlBench gui;
  GUI_WINDOW* button = gui.Create(GUI_CLASS_CHECK_BUTTON, {100, 300, 300, 32}, u"Profile");
  gui.Send(button, GUI_MSG_BUTTON_SET_ALT_CLICK, true);
  gui.Settle();
  // Half of the control's height of 32 in from the left and top edges, which lands on the cross
  // and not on the caption.
  gui.Click({100 + 16, 300 + 16});
  const auto clicks = gui.Received(GUI_MSG_NOTIFY_CLICKED);
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0].P1, kId);
  EXPECT_EQ(clicks[0].P2, GUI_CLICKED_CHECK_GLYPH);
}

TEST(RadioGroup, KeepsExactlyOneItemOn) {
  ControlBench gui;
  const TextRef items[] = {u"Slow", u"Medium", u"Fast"};
  GUI_WINDOW* group = gui->CtlCreateRadioGroup(kId, gui.Parent(), u"Speed", 100, 300, 600, 40, items, 3, 0);
  gui.Settle();
  // The second click hits an item that is already on: it must neither turn it off nor report
  // again, so both rounds expect the single 2.
  for (int click = 0; click < 2; ++click) {
    gui.Click(u"Fast");
    EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_SELECTION), Values{2});
    for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(gui.Find(GUI_WND_RADIO_ITEM_BASE + i)->Value, i == 2) << i;
  }
  // By keys: focusing an item alone changes nothing, Space turns it on, and a second Space leaves it on.
  gui.Focus(gui.Find(GUI_WND_RADIO_ITEM_BASE));
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_SELECTION), Values{2});
  gui.Press(Key::Space);
  gui.Press(Key::Space);
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_SELECTION), (Values{2, 0}));
  for (uint32_t i = 0; i < 3; ++i) EXPECT_EQ(gui.Find(GUI_WND_RADIO_ITEM_BASE + i)->Value, i == 0) << i;

  // From here on the focus alone is enough: item 1 is reported without a key or a click.
  gui.Send(group, GUI_MSG_RADIO_SET_FOCUS_SELECTS, true);
  gui.Focus(gui.Find(GUI_WND_RADIO_ITEM_BASE + 1));
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_SELECTION), (Values{2, 0, 1}));
}

// The box starts checked, so the click reports 0 and Space reports 1. Space with Ctrl held must
// change nothing, which is why there is no third value.
TEST(CheckBox, TogglesByClickAndByPlainKeys) {
  ControlBench gui;
  gui->CtlCreateCheckBox(kId, gui.Parent(), 100, 300, 300, 40, u"Fast boot", true);
  gui.Settle();
  gui.Click(u"Fast boot");
  gui.Press(Key::Space);
  gui.Press(Key::Space, Modifier::Ctrl);
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_SELECTION), (Values{0, 1}));
}

TEST(ModeSplitButton, LightsTheOtherModeAndReportsEitherHalf) {
  ControlBench gui;
  const auto half = static_cast<int>(gui->GuiQueryPlugins(THEME_METRIC_MODE_BUTTON_SECOND_HALF));
  // A width of 0 would leave no halves to tell apart, and the clicks below would prove nothing.
  ASSERT_GT(half, 0);
  GUI_WINDOW* button = gui.Create(GUI_CLASS_MODE_SPLIT_BUTTON, {100, 300, 2 * half, 200}, nullptr);
  // The pointer stays below the art.
  const auto art = [&] { return gui.Frame().Crop({100, 300, 100 + 2 * half, 400}).Pixels; };
  const auto unlit = art();
  // The first half stands for the mode already in force, so pointing at it lights nothing; the
  // second half does light up.
  gui.Click({100 + half / 2, 480});
  EXPECT_EQ(art(), unlit);
  gui.Click({100 + half * 3 / 2, 480});
  EXPECT_NE(art(), unlit);
  gui.Move({50, 900});
  EXPECT_EQ(art(), unlit);
  // A click only reports the half that was hit. The value stays at 0 and the light goes out with
  // the pointer.
  EXPECT_EQ(button->Value, 0);
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_CLICKED).size(), 2);
}

}  // namespace
