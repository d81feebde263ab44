/*
 * Drives the prompts that ask for a text, a choice, a filled-in form or a key. Each blocks until
 * it is answered, so it runs in a ModalCall while the test types and clicks. The buffers belong to
 * the tests, which check that they change on acceptance and stay as they were on cancelling.
 */
#include "gui/controls/dialogs/tests/modal_call.h"
#include "gui/controls/dialogs/tests/sample_forms.h"
#include "gui/controls/drop_down/drop_down.h"
#include "gui/controls/list/list_box.h"

namespace {

class Prompt : public testing::Test {
 protected:
  GuiDesktop gui_{{.Screen = {1024, 768}, .Forms = &kSampleForms}};
};

TEST_F(Prompt, AMaskedTextIsReturnedButNeverDrawn) {
  char16_t text[4] = {};
  const ModalCall input(gui_, [&] { return gui_->CtlInputTextEx(text, 4, u"Password", nullptr, nullptr, true); });
  // A size of 4 includes the terminator, so the `d` is dropped. The text log is searched for
  // anything starting with `a`, which would catch the text at any stage of the typing.
  gui_.Type(u"abcd");
  EXPECT_TRUE(Shows(gui_, u"***"));
  gui_.Press(Key::Enter);
  EXPECT_EQ(input.Answer(), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"abc");
  for (const host::ScreenText& drawn : gui_.Display().TextLog()) EXPECT_FALSE(drawn.Text.starts_with(u"a"));
}

TEST_F(Prompt, CancellingLeavesTheBufferAlone) {
  // The explicit length takes in the terminator and the `tail` behind it, so the final comparison
  // covers all 8 characters of the buffer and not just `old`.
  const std::u16string before(u"old\0tail", 8);
  std::u16string text = before;
  const auto ask = [&] { return gui_->CtlInputText(text.data(), 8, u"Name", false); };
  const ModalCall escaped(gui_, ask);
  gui_.Type(u"x");
  gui_.Press(Key::Escape);
  const ModalCall cancelled(gui_, ask);
  gui_.Type(u"y");
  gui_.Click(u"Cancel");
  EXPECT_EQ(escaped.Answer(), EFI_ABORTED);
  EXPECT_EQ(cancelled.Answer(), EFI_ABORTED);
  EXPECT_EQ(text, before);
}

TEST_F(Prompt, ASuggestionCanBeChosenAndEdited) {
  std::u16string suggestions;
  // Each entry brings its own terminator, and the one that c_str() adds forms the empty string
  // that ends the list. Of the 20 entries the drop-down takes the first 16.
  for (char16_t letter = u'A'; letter < u'A' + 20; ++letter) suggestions += {u'i', u'd', letter, 0};
  char16_t text[16] = {};
  const ModalCall input(gui_,
                        [&] { return gui_->CtlInputTextEx(text, 16, u"Find", u"Help", suggestions.c_str(), false); });
  gui_.Press(Key::Down);
  EXPECT_EQ(gui_.Send(gui_.Find(GUI_WND_DROP_DOWN_POPUP), GUI_MSG_LIST_GET_COUNT), 16U);
  gui_.Click(u"idC");
  gui_.Press(Key::End);
  gui_.Type(u"!");
  gui_.Press(Key::Enter);
  EXPECT_EQ(input.Answer(), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"idC!");
}

TEST_F(Prompt, AListWrapsAroundAndAnswersTheChoice) {
  const TextRef items[] = {u"First", u"Second", u"Third"};
  // The initial index -5 is outside the list. One Up from there answers 2, the last item, just as
  // wrapping from the first item would.
  const auto ask = [&] { return gui_->CtlSelectFromList(u"Pick", items, 3, -5, u"Footer"); };
  const ModalCall byKeys(gui_, ask);
  gui_.Press(Key::Up);
  gui_.Press(Key::Enter);
  const ModalCall byClick(gui_, ask);
  gui_.Click(u"Second");
  const ModalCall escaped(gui_, ask);
  gui_.Press(Key::Escape);
  EXPECT_EQ(byKeys.Answer(), 2);
  EXPECT_EQ(byClick.Answer(), 1);
  EXPECT_EQ(escaped.Answer(), -1);
}

TEST_F(Prompt, ALongListStaysOnTheScreenAndShowsItsInitialItem) {
  // Thirty rows are too many for this screen, so item 28 is visible only if the list has scrolled
  // to it.
  std::vector<TextRef> items(30, u"Other");
  items[28] = u"Initial";
  const ModalCall list(gui_, [&] { return gui_->CtlSelectFromList(u"Pick", items.data(), 30, 28, nullptr); });
  EXPECT_TRUE(Shows(gui_, u"Initial"));
  EXPECT_GE(gui_.Special(GUI_SPECIAL_MODAL)->Rect.Top, 0);
  gui_.Press(Key::Enter);
  EXPECT_EQ(list.Answer(), 28);
}

TEST_F(Prompt, AnInputFormWritesItsEditableFieldsOnlyAfterOk) {
  char16_t first[4] = u"a";
  char16_t second[4] = u"b";
  const ENGINE_MENU_ENTRY entries[] = {{SampleStringId(u"Power Limit"), 3, ENGINE_MENU_PLAIN, first},
                                       {SampleStringId(u"Delay"), 3, ENGINE_MENU_READ_ONLY, second}};
  // Cancel has to come first: it must leave `a` in the buffer, from which the second round starts.
  // The limit of 3 cuts the typed 123 to `a12`. Enter in a form with two fields does not accept
  // it, and the `x` must not reach the read-only field.
  for (const auto& [button, status] :
       {std::pair<const char16_t*, EFI_STATUS>(u"Cancel", EFI_ABORTED), {u"Ok", EFI_SUCCESS}}) {
    const ModalCall form(gui_, [&] { return RunSampleInputForm(entries); });
    gui_.Press(Key::End);
    gui_.Type(u"123");
    gui_.Press(Key::Enter);
    gui_.Press(Key::Tab);
    gui_.Type(u"x");
    EXPECT_TRUE(form.IsOpen());
    gui_.Click(button);
    EXPECT_EQ(form.Answer(), status);
    EXPECT_EQ(std::u16string(first), status == EFI_SUCCESS ? u"a12" : u"a");
    EXPECT_EQ(std::u16string(second), u"b");
  }
  // A single field takes Enter for Ok; without an editable one, Ok has the focus.
  for (const ENGINE_MENU_ENTRY& entry : entries) {
    const ModalCall form(gui_, [&] { return RunSampleInputForm({&entry, 1}); });
    gui_.Press(Key::Enter);
    EXPECT_EQ(form.Answer(), EFI_SUCCESS);
  }
}

TEST_F(Prompt, TheKeyPromptAnswersKeyPlusModifiers) {
  const ModalCall prompt(
      gui_, [&] { return gui_->WndSendMessage(gui_.Parent(), GUI_CMD_KEY_PROMPT, u"Press a key", 0).Raw; });
  EXPECT_TRUE(Shows(gui_, u"Press a key"));
  gui_.Press(Key::F5, Modifier::Ctrl);
  EXPECT_EQ(prompt.Answer(), uint64_t{GUI_KEY_F5} + GUI_MOD_LEFT_CTRL);
}

}  // namespace
