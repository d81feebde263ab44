// Values that the question windows write through the form model, on a page with more than questions on it.
#include "gui/controls/questions/question_control.h"
#include "gui/controls/questions/setup_item_list.h"
#include "gui/tests/forms_desktop.h"
#include "lib/bytes.h"

namespace {

using namespace forms;

constexpr Field kMode = ScratchField(1);
constexpr Field kSwitch = ScratchField(2);
constexpr Option kModes[] = {{0, u"Eco"}, {5, u"Boost"}, {9, u"Turbo"}};
constexpr Item kItems[] = {
    Label(u"Heading"),
    {.Type = ENGINE_CONTROL_TYPE{30}, .Prompt = u"Unknown"},
    OneOf(u"Mode", kMode, kModes),
    CheckBox(u"Switch", kSwitch),
};
constexpr Form kForms[] = {{.Id = 0x21, .Title = u"Main", .Items = kItems}};
constexpr FormSet kSet = {.Forms = kForms};

TEST(FormValues, ChoosingTheThirdOptionStoresItsValueAtItsOffsetAlone) {
  FormsDesktop gui(kSet, {.Screen = {1024, 768}});
  // The unknown control has no key, so these are the label, the one-of and the check box.
  gui.ListQuestions(3);
  const SETUP_DATA& setup = GuiMachine::Engine().Context->Setup();
  SETUP_DATA expected = setup;
  MutableBytesOf(expected)[kMode.Offset] = 9;

  GUI_WINDOW* mode = gui.Find(GUI_WND_SETUP_ITEM_ROW_BASE + 1);
  EXPECT_EQ(gui.Send(mode, GUI_MSG_NOTIFY_SELECTION, GUI_WND_QUESTION_EDITOR, 2), EFI_SUCCESS);
  EXPECT_TRUE(SameBytes(BytesOf(setup), BytesOf(expected)));
  EXPECT_EQ(gui.Stored(kMode), 9);
}

}  // namespace
