#include "gui/controls/questions/question_control.h"
#include "gui/controls/questions/setup_item_list.h"
#include "gui/tests/forms_desktop.h"
#include "uefi/text_input.h"

namespace {

using namespace forms;

constexpr Field kSwitch = ScratchField(0);
constexpr Field kMode = ScratchField(1);
constexpr Field kClock = ScratchField(2);
constexpr Field kName = ScratchField(4, 8);
constexpr Option kModes[] = {{10, u"One"}, {20, u"Two"}, {30, u"Three"}, {40, u"Four"}, {50, u"Five"}};
constexpr Item kItems[] = {
    CheckBox(u"Switch", kSwitch).Default(0),
    String(u"Name", kName),
    OneOf(u"Mode", kMode, kModes).Default(20),
    Number(u"Clock", kClock, 1, 200).Default(100),
};
constexpr Form kForms[] = {{.Id = 0x21, .Title = u"Main", .Items = kItems}};
constexpr FormSet kSet = {.Forms = kForms};

class EngineHooks : public testing::Test {
 protected:
  // Opens the engine's own list of the control's values, and presses the keys.
  void RunList(std::u16string_view prompt, std::initializer_list<Key> keys) {
    EXPECT_EQ(gui_.Call([&] { return gui_.Hooks().OptionPopupHook(&gui_.Control(prompt)); }), EFI_SUCCESS);
    gui_.Settle();
    for (const Key key : keys) gui_.Press(key);
    EXPECT_EQ(gui_.Find(GUI_WND_OPTION_LIST_POPUP), nullptr);
  }

  FormsDesktop gui_{kSet};
};

TEST_F(EngineHooks, ReadingAKeySkipsStateReportsAndDiscardsWhatFollows) {
  constexpr EFI_KEY_DATA kStateOnly = {{}, {0, EFI_KEY_STATE_EXPOSED}};
  static constexpr EFI_KEY_DATA kScript[] = {kStateOnly, {{0, u'a'}, {}}, {{0, u'b'}, {}}, kStateOnly};
  static size_t next;
  next = 0;
  auto* input =
      *HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle, gEfiSimpleTextInputExProtocolGuid);
  const auto real = std::exchange(input->ReadKeyStrokeEx, [](EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL*, EFI_KEY_DATA* key) {
    if (next == std::size(kScript)) return EFI_DEVICE_ERROR;
    *key = kScript[next++];
    return EFI_SUCCESS;
  });

  EFI_KEY_DATA key = {};
  EXPECT_EQ(gui_.Hooks().ReadKeyHook(&key), EFI_NOT_READY);
  EXPECT_EQ(gui_.Hooks().ReadKeyHook(&key), EFI_SUCCESS);
  EXPECT_EQ(gui_.Hooks().ReadKeyHook(&key), EFI_DEVICE_ERROR);
  EXPECT_EQ(key.Key.UnicodeChar, u'a');
  input->ReadKeyStrokeEx = real;
}

TEST_F(EngineHooks, APasswordIsTypedMaskedWhileNoQuestionCanChange) {
  gui_.ListQuestions(1);
  char16_t* text = nullptr;
  EFI_STATUS status = EFI_NOT_READY;
  gui_.Begin([&] { status = gui_.Hooks().TextInputHook(&gui_.Control(u"Name").Record, gui_.IdOf(u"Name"), &text); });
  gui_.Type(u"abc");
  EXPECT_FALSE(gui_.Shows(u"abc"));
  EXPECT_EQ(gui_.Send(gui_.Find(GUI_WND_SETUP_ITEM_ROW_BASE), GUI_MSG_NOTIFY_SELECTION, GUI_WND_QUESTION_EDITOR, 1),
            EFI_WRITE_PROTECTED);
  gui_.Press(Key::Enter);

  EXPECT_EQ(status, EFI_SUCCESS);
  EXPECT_EQ(std::u16string(PoolPtr(text).Get()), u"abc");
  EXPECT_EQ(gui_.Stored(kSwitch), 0);
}

TEST_F(EngineHooks, AStringQuestionTakesAsManyCharactersAsItStores) {
  gui_.Engine().Context->Write(kName, 0);
  gui_.ListQuestions(2);
  gui_.Click(u"Set");
  gui_.Type(u"abcdef");
  gui_.Press(Key::Enter);
  EXPECT_EQ(std::u16string(gui_.Control(u"Name").Text), u"abcd");
}

TEST_F(EngineHooks, TheMessageBoxAnswersFalseOnlyForOkAndYes) {
  const ENGINE_MESSAGE_BOX box = {gui_.Handle(), gui_.IdOf(u"Main"), gui_.IdOf(u"Mode")};
  const std::tuple<uint8_t, std::u16string_view, bool> cases[] = {{ENGINE_BOX_YES_NO, u"Yes", false},
                                                                  {ENGINE_BOX_YES_NO, u"No", true},
                                                                  {ENGINE_BOX_OK_CANCEL, u"Cancel", true},
                                                                  {9, u"Ok", false}};
  for (const auto& [type, button, expected] : cases) {
    std::optional<bool> answer;
    gui_.Begin([&] { answer = gui_.Hooks().MessageBoxHook(&box, type); });
    gui_.Click(button);
    EXPECT_EQ(answer, expected);
  }
}

TEST_F(EngineHooks, TheListLeavesOutPlaceholdersAndAnswersTheOptionsIndex) {
  ENGINE_OPTION_RECORD options[4] = {};
  options[1].StringId = gui_.IdOf(u"One");
  options[2].StringId = 1;
  options[3].StringId = gui_.IdOf(u"Two");
  uint16_t selected = 1;
  gui_.Begin([&] { gui_.Hooks().ListSelectHook(gui_.Handle(), gui_.IdOf(u"Mode"), 0, options, 4, &selected); });
  gui_.Press(Key::Down);
  gui_.Press(Key::Enter);
  EXPECT_EQ(selected, 3);
}

TEST_F(EngineHooks, ACancelledMenuIsNoSuccess) {
  char16_t text[9] = {};
  const ENGINE_MENU_ENTRY entry = {gui_.IdOf(u"Name"), 8, ENGINE_MENU_PLAIN, text};
  EXPECT_EQ(gui_.Hooks().MenuDialogHook(gui_.Handle(), 0, &entry, 1, 1), EFI_UNSUPPORTED);
  for (const auto& [button, expected] : {std::pair{u"Cancel", EFI_ABORTED}, {u"Ok", EFI_SUCCESS}}) {
    EFI_STATUS status = EFI_NOT_READY;
    gui_.Begin([&] { status = gui_.Hooks().MenuDialogHook(gui_.Handle(), gui_.IdOf(u"Main"), &entry, 1, 0); });
    gui_.Type(u"x");
    gui_.Click(button);
    EXPECT_EQ(status, expected);
  }
  EXPECT_EQ(std::u16string(text), u"x");
}

TEST_F(EngineHooks, TheEnginesListStoresOnEnterAndKeepsOnEscape) {
  RunList(u"Mode", {Key::Down, Key::Escape});
  EXPECT_EQ(gui_.Stored(kMode), 20);
  const auto blocks = gui_.Pool().Outstanding();
  RunList(u"Mode", {Key::Down, Key::Enter});
  EXPECT_EQ(gui_.Stored(kMode), 30);
  EXPECT_EQ(gui_.Pool().Outstanding(), blocks);

  RunList(u"Clock", {Key::End, Key::Up, Key::Enter});
  EXPECT_EQ(gui_.Stored(kClock), 199);
  RunList(u"Clock", {Key::Home, Key::PageDown, Key::PageDown, Key::PageUp, Key::Enter});
  EXPECT_EQ(gui_.Stored(kClock), 1 + gui_.Engine().Services->Query(ENGINE_QUERY_SCREEN_ROWS) - 12);
  EXPECT_EQ(gui_.Hooks().CloseEnginePopupList(&gui_.Control(u"Mode"), 0, 0, 0), EFI_NOT_READY);
}

}  // namespace
