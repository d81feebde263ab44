/*
 * Opens message boxes of each kind used here, answers them by click, key or timeout, and compares
 * the answer and what was drawn. A box blocks its caller, so each call runs inside a ModalCall,
 * whose answer stays empty until the box has closed. Boxes can nest, and the one opened last gets
 * the input. The tests on changed settings also depend on the sample forms, and the QR test on an
 * external decoder.
 */
#include "gui/controls/dialogs/message_box.h"

#include <cstdio>

#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/dialogs/tests/modal_call.h"
#include "gui/controls/dialogs/tests/qr_reader.h"
#include "gui/controls/dialogs/tests/sample_forms.h"

namespace {

TEST(MessageBox, CustomCaptionsAnswerTheirIndexAndLeaveScreenAndFocusAsTheyWere) {
  GuiDesktop gui({.Screen = {1024, 768}});
  GUI_WINDOW* behind = gui->CtlCreatePushButton(7, gui.Parent(), 10, 200, 120, 30, u"Behind");
  gui->WndSetFocus(behind);
  // A spot clear of the button and the box. The pointer returns here before the second frame is
  // taken, since a pointer elsewhere or a hovered button would make the pixels differ.
  const Point aside = {5, 700};
  gui.Move(aside);
  const host::Picture before = gui.Frame();

  const TextRef captions[] = {u"Zero", u"One", u"Two", u"Three", u"Four", u"Five"};
  const auto ask = [&] { return gui->CtlMessageBoxEx(u"Which?", u"Title", 0, 6, captions, 0); };
  for (int32_t index = 0; index < 6; ++index) {
    const ModalCall box(gui, ask);
    gui.Click(captions[index].Pointer());
    EXPECT_EQ(box.Answer(), index);
  }
  const ModalCall box(gui, ask);
  // Escape picks no caption, so the answer is no index.
  gui.Press(Key::Escape);
  EXPECT_EQ(box.Answer(), MESSAGE_BOX_RESULT_DISMISSED);

  gui.Move(aside);
  EXPECT_EQ(gui->WndGetFocus(), behind);
  EXPECT_TRUE(gui.Frame().Pixels == before.Pixels);
}

// Leaving the setup from inside nested dialogs: the quit reaches the innermost loop first.
TEST(MessageBox, AQuitMeantForALoopFurtherOutClosesEachBoxUnansweredBeforeItsTextIsFreed) {
  GuiDesktop gui;
  const ModalCall outer(gui, [&] { return gui->CtlMessageBox(u"Outer", u"", MESSAGE_BOX_YES_NO); });
  const ModalCall inner(gui, [&] { return gui->CtlMessageBox(u"Inner", u"", MESSAGE_BOX_YES_NO); });
  // Both loops must be running before the quit is posted, otherwise the test would not show it
  // passing from the inner one to the outer.
  ASSERT_TRUE(Shows(gui, u"Inner"));
  gui->WndPostMessage(nullptr, GUI_MSG_QUIT, 0, 0);
  gui.Settle();
  EXPECT_EQ(inner.Answer(), MESSAGE_BOX_RESULT_CANCEL);
  EXPECT_EQ(outer.Answer(), MESSAGE_BOX_RESULT_CANCEL);
  // Painting again reads no text of a box that is gone.
  gui->WndInvalidate(gui.Desktop(), nullptr, /*now=*/false);
  gui.Settle();
  EXPECT_FALSE(gui.Shows(u"Inner"));
  EXPECT_FALSE(gui.Shows(u"Outer"));
}

TEST(MessageBox, StandardButtonsAnswerToClicksAndKeys) {
  // A null Click means that Press is used instead.
  struct Case {
    uint32_t Flags;
    const char16_t* Click;
    Key Press;
    int32_t Result;
  };
  // The flags carry the index of the default button, counted from 0. With Yes and No, index 1
  // makes Enter answer 3, which is No; index 5 is beyond the last button, and Enter falls back to
  // the first and answers 2.
  constexpr uint32_t kSecondIsDefault = 1 << MESSAGE_BOX_DEFAULT_BUTTON_SHIFT;
  constexpr Case kCases[] = {
      {MESSAGE_BOX_OK, nullptr, Key::Enter, 0},
      {MESSAGE_BOX_OK_CANCEL, nullptr, Key{u'c'}, 1},
      {MESSAGE_BOX_YES_NO | kSecondIsDefault, nullptr, Key::Enter, 3},
      {MESSAGE_BOX_YES_NO | 5 * kSecondIsDefault, nullptr, Key::Enter, 2},
      {MESSAGE_BOX_YES_NO, nullptr, Key{u'N'}, 3},
      {MESSAGE_BOX_YES_NO_CANCEL, nullptr, Key::Escape, 1},
      {MESSAGE_BOX_YES_NO_CANCEL, u"Yes", {}, 2},
      {MESSAGE_BOX_PROCEED_DISCARD, u"Proceed Further", {}, 2},
      {MESSAGE_BOX_PROCEED_DISCARD, u"Discard", {}, 3},
      {MESSAGE_BOX_GOT_IT, u"Got It", {}, 6},
  };
  GuiDesktop gui({.Theme = 20, .Screen = {1024, 768}});
  for (const Case& each : kCases) {
    const ModalCall box(gui, [&] { return gui->CtlMessageBox(u"Well?", u"Title", each.Flags); });
    if (each.Click != nullptr) {
      gui.Click(each.Click);
    } else {
      gui.Press(each.Press);
    }
    // Stops at the first failure, because a box left open would lie under the next one and confuse
    // the cases after it.
    ASSERT_EQ(box.Answer(), each.Result) << "flags " << each.Flags;
  }
}

TEST(MessageBox, ACountdownExpandsNothingButItsNumber) {
  GuiDesktop gui({.Theme = 20, .Screen = {1024, 768}});
  GUI_WINDOW* behind = gui->CtlCreatePushButton(7, gui.Parent(), 10, 200, 120, 30, u"Behind");
  gui->WndSetFocus(behind);
  // Only %% and %d are expanded, to a percent sign and the seconds left. The %s has no argument to
  // go with it and must come out as written.
  const ModalCall box(gui,
                      [&] { return gui->CtlMessageBoxTimeout(u"%s 100%% in %d", u"", MESSAGE_BOX_NO_BUTTONS, 3); });
  EXPECT_FALSE(gui->WndIsVisible(gui.Find(GUI_WND_DIALOG_CLOSE_BUTTON)));
  // With no button in the box, Enter must not reach the one behind it either, although that had
  // the focus before.
  gui.Press(Key::Enter);
  EXPECT_TRUE(gui.Received(GUI_MSG_NOTIFY_CLICKED).empty());

  for (const char16_t* text : {u"%s 100% in 3", u"%s 100% in 2", u"%s 100% in 1"}) {
    EXPECT_TRUE(Shows(gui, text));
    // The third wait uses up the last second, and the box then closes by itself with the answer
    // for Cancel.
    gui.Wait(1s);
  }
  EXPECT_EQ(box.Answer(), MESSAGE_BOX_RESULT_CANCEL);
}

TEST(MessageBox, TheLongestTextIsWrappedWithinItsBufferAndTheScreen) {
  GuiDesktop gui({.Screen = {1024, 768}});
  const std::u16string text(9000, u'W');
  // Once with the wrap field at 1 and once with it at 0.
  for (const uint32_t flags : {1U << MESSAGE_BOX_WRAP_SHIFT, 0U}) {
    const ModalCall box(gui, [&] { return gui->CtlMessageBox(text.c_str(), u"", flags); });
    EXPECT_LE(gui.Find(GUI_WND_MESSAGE_BOX)->Width(), 1024);
    gui.Press(Key::Escape);
    EXPECT_FALSE(box.IsOpen());
  }
}

TEST(MessageBox, ColumnsLineUp) {
  GuiDesktop gui;
  const ModalCall box(gui, [&] {
    // \177 separates the columns. An octal escape ends after three digits, so the E of `Empty` is
    // not drawn into it, as it would be after \x7f. The part behind a third separator is not
    // shown.
    return gui->CtlMessageBox(u"Slot\177Empty\nLonger name\177Fitted\177Third\177 note\nAlone", u"",
                              MESSAGE_BOX_COLUMNS);
  });
  ASSERT_TRUE(Shows(gui, u"Alone"));
  EXPECT_EQ(gui.FindText(u"Empty")->Area.Left, gui.FindText(u"Fitted")->Area.Left);
  // A column starts to the right of the widest cell before it, so `Empty` clears `Longer name` and
  // not just `Slot`.
  EXPECT_GT(gui.FindText(u"Empty")->Area.Left, gui.FindText(u"Longer name")->Area.Right);
  EXPECT_GT(gui.FindText(u"Third")->Area.Left, gui.FindText(u"Fitted")->Area.Right);
  EXPECT_FALSE(gui.Shows(u"note"));
  gui.Press(Key::Enter);
}

TEST(MessageBox, ListsTheChangedSettingsIfThereAreAny) {
  GuiDesktop gui({.Screen = {1024, 768}, .Forms = &kSampleForms});
  const auto ask = [&] { return gui->CtlMessageBox(u"Save?", u"Exit", MESSAGE_BOX_CHANGES_ONLY | MESSAGE_BOX_YES_NO); };
  const ModalCall unchanged(gui, ask);
  EXPECT_TRUE(Shows(gui, u"Exit"));
  gui.Press(u'n');

  JournalSampleChanges();
  const ModalCall changed(gui, ask);
  // The old value 10 is the default of the sample item, and 125 is what JournalSampleChanges
  // writes. The texts are asserted because FindText is dereferenced below.
  ASSERT_TRUE(Shows(gui, u"Last Modified") && Shows(gui, u"[10] → [125]") && Shows(gui, u"Delay"));
  EXPECT_LE(gui.FindText(u"Delay")->Area.Bottom, gui.FindText(u"Yes")->Area.Top);
  gui.Press(u'y');
  EXPECT_EQ(changed.Answer(), MESSAGE_BOX_RESULT_YES);
}

class QrCodeInTheme : public testing::TestWithParam<uint32_t> {};
INSTANTIATE_TEST_SUITE_P(, QrCodeInTheme, testing::Values(20, 35));

TEST_P(QrCodeInTheme, IsReadByAnIndependentDecoder) {
  constexpr uint32_t kQrCodeId = 768;
  GuiDesktop gui({.Theme = GetParam()});
  const ModalCall box(gui, [&] {
    return gui->CtlMessageBoxWithQr(u"Scan it", u"Title", 0, u"Small print", u"Footer", "https://example.org/a");
  });
  // The newline comes from the decoder's output, which is returned as read.
  EXPECT_EQ(DecodeQrCode(gui.Frame().Crop(AreaOf(gui, gui.Find(kQrCodeId)))), "https://example.org/a\n");
  gui.Press(Key::Enter);

  // Lower-case letters need byte mode, where the largest QR code at the highest error correction
  // holds 1273 bytes. One more cannot be encoded, and the 20 by 20 pixels are the margin alone.
  const std::string tooLong(1274, 'x');
  const ModalCall empty(gui, [&] { return gui->CtlMessageBoxWithQr(u"", u"", 0, 0, 0, tooLong.c_str()); });
  EXPECT_EQ(gui.Find(kQrCodeId)->Rect.Size(), (GUI_SIZE{20, 20}));
  gui.Press(Key::Enter);
}

}  // namespace
