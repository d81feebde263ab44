/*
 * Types into edit boxes through simulated keys and checks the buffer that the caller handed over,
 * which the control edits directly. The numeric variant is also checked for the values it reports
 * when an entry is committed. An edit box takes keys only while it has the focus, so the tests
 * focus it before typing.
 */
#include <string>

#include "gui/controls/tests/control_bench.h"
#include "lib/pool.h"

namespace {

TEST(EditBox, EditsTheCallersBufferAndMasksAPassword) {
  ControlBench gui;
  char16_t text[8] = {};
  char16_t stars[8] = u"***";
  GUI_WINDOW* edit = gui->CtlCreateEditBox(kId, gui.Parent(), 100, 300, 300, 40, text, 8);
  gui.Focus(edit);
  gui.Type(u"abc");
  gui.Press(Key::Left);
  gui.Type(u"X");
  gui.Press(Key::End);
  gui.Press(Key::Backspace);
  // Left puts the caret before the c, so X makes "abXc"; End and Backspace then remove the c.
  EXPECT_EQ(std::u16string(text), u"abX");

  gui.Send(edit, GUI_MSG_EDIT_SET_PASSWORD, true);
  // The focus goes elsewhere first, so that no caret is in the picture. The masked "abX" must then
  // look just like a plain box that holds three stars.
  gui.Focus(gui->CtlCreateImageButton(1, gui.Parent(), 0, 0, 10, 10));
  const auto masked = gui.PixelsOf(edit);
  gui->WndDestroy(edit);
  GUI_WINDOW* plain = gui->CtlCreateEditBox(kId, gui.Parent(), 100, 300, 300, 40, stars, 8);
  gui.Settle();
  EXPECT_EQ(gui.PixelsOf(plain), masked);
}

TEST(EditBox, UsesAllOfItsBufferAndNoMore) {
  ControlBench gui;
  char16_t text[8] = {};
  GUI_WINDOW* edit = gui->CtlCreateEditBox(kId, gui.Parent(), 100, 300, 300, 40, text, 8);
  gui.Focus(edit);
  // Eight units hold seven characters and the terminator, so 8 and 9 are cut off and the x typed
  // next finds no room.
  gui->WndSetText(edit, u"123456789");
  gui.Type(u"x");
  EXPECT_EQ(std::u16string(text), u"1234567");
  gui.Press(Key::Home);
  gui.Press(Key::Delete);
  // Home and Delete leave "234567". Insert switches to overwriting, so "ab" replaces the 2 and the
  // 3 and the length stays the same.
  gui.Press(Key::Insert);
  gui.Type(u"ab");
  EXPECT_EQ(std::u16string(text), u"ab4567");
}

// An editable box takes the focus on a click and reports nothing; only when it is read-only does
// the click become a notification.
TEST(EditBox, ADoubleClickEntersAndAReadOnlyOneReportsClicks) {
  ControlBench gui;
  char16_t text[8] = u"abc";
  GUI_WINDOW* edit = gui->CtlCreateEditBox(kId, gui.Parent(), 100, 300, 300, 40, text, 8);
  gui.Settle();
  gui.Click(gui.CentreOf(edit));
  EXPECT_EQ(gui->WndGetFocus(), edit);
  EXPECT_TRUE(gui.Reported(GUI_MSG_NOTIFY_CLICKED).empty());
  gui.DoubleClick(gui.CentreOf(edit));
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_ENTER).size(), 1);

  gui.Send(edit, GUI_MSG_EDIT_SET_READ_ONLY, true);
  gui.Click(gui.CentreOf(edit));
  gui.Type(u"x");
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_CLICKED).size(), 1);
  EXPECT_EQ(std::u16string(text), u"abc");
}

TEST(NumericEdit, CommitsWithinItsRange) {
  ControlBench gui;
  auto* text = static_cast<char16_t*>(AllocateZeroPool(8 * sizeof(char16_t)));
  // Maximum and Step count in units of the last decimal: with two decimals, 500 is 5.00 and 25 is
  // 0.25.
  GUI_WINDOW* edit = gui.Create(GUI_CLASS_NUMERIC_EDIT, {100, 300, 300, 40}, nullptr,
                                EDIT_DATA{.Text = text, .MaxLength = 8, .DigitsOnly = true, .PointAllowed = true},
                                NUMERIC_EDIT_DATA{.Maximum = 500, .Step = 25, .Decimals = 2});
  gui.Focus(edit);
  // The steps build on each other. PageUp adds 0.25 to 1.50, 9 is held to the maximum of 5.00,
  // 1.257 loses its third decimal without rounding, and Escape drops the typed 3 for the last
  // value.
  const struct {
    const char16_t* Typed;
    Key Then;
    const char16_t* Shown;
  } kSteps[] = {{u"1.5", Key::Enter, u"1.50"}, {u"", Key::PageUp, u"1.75"},     {u"9", Key::Enter, u"5.00"},
                {u"999", Key::Enter, u"5.00"}, {u"1.257", Key::Enter, u"1.25"}, {u".5", Key::Enter, u"0.50"},
                {u"3", Key::Escape, u"0.50"}};
  for (const auto& step : kSteps) {
    gui.Type(step.Typed);
    gui.Press(step.Then);
    EXPECT_EQ(std::u16string(text), step.Shown);
  }
  gui.Type(u"2");
  // Losing the focus commits the typed 2 as 200. The two entries that end at 5.00 leave only one
  // 500 in the list.
  gui.Focus(gui->CtlCreateImageButton(1, gui.Parent(), 0, 0, 10, 10));
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_SELECTION), (Values{150, 175, 500, 125, 50, 50, 200}));
}

}  // namespace
