// The change journal as the running setup keeps it: what the engine writes, F10 lists, and undo takes back.
#include <algorithm>

#include "gui/tests/running_setup.h"
#include "platform/engine/tests/engine_fixture.h"

namespace {

using namespace forms;

constexpr Field kSwitch = ScratchField(0);
constexpr Field kLimit = ScratchField(1);
constexpr Field kOther = ScratchField(2);
constexpr Field kRatio = ScratchField(3);

constexpr Item kItems[] = {
    CheckBox(u"Switch", kSwitch),
    Number(u"Limit", kLimit, 0, 100),
    Number(u"Other", kOther, 0, 100),
};
// A prompt with a column of its own, on a page that is not shown when F10 lists it.
constexpr Item kTuning[] = {
    Number(u"Clock Ratio\x7F"
           u"4500 MHz",
           kRatio, 0, 100)};
constexpr Form kForms[] = {{.Id = 0x21, .Title = u"Main", .Items = kItems, .IsTab = true},
                           {.Id = 0x22, .Title = u"Tuning", .Items = kTuning, .IsTab = true}};
constexpr FormSet kSet = {.Forms = kForms};

// Writes as the engine does when the user edits a question, so that the journal hears of it first.
void Write(RunningSetup& setup, Field field, uint64_t value) {
  setup.Call([&] { return GuiMachine::Engine().Context->Write(field, value); });
}

uint64_t Stored(RunningSetup& setup, Field field) {
  return setup.Call([&] { return GuiMachine::Engine().Context->Read(field); });
}

std::u16string Rendered(RunningSetup& setup) {
  return setup.Call([] {
    char16_t* text = nullptr;
    size_t size = 0;
    GuiMachine::Hooks().JournalRenderText(&text, &size, 0);
    return std::u16string(PoolPtr(text).Get());
  });
}

class ChangeList : public testing::Test {
 protected:
  ChangeList() {
    // Before the run, and so not journalled.
    Write(setup_, kLimit, 10);
    Write(setup_, kOther, 1);
    setup_.Enter();
  }
  ~ChangeList() override { setup_.Leave(); }

  RunningSetup setup_{{.Screen = {1024, 768}, .Forms = &kSet}};
};

TEST_F(ChangeList, F10ListsOnlyWhatIsStillChanged) {
  Write(setup_, kSwitch, 1);
  Write(setup_, kLimit, 25);
  Write(setup_, kSwitch, 0);
  EXPECT_EQ(Rendered(setup_), u"Limit \x7F  [10] → [25]\n");

  setup_.Press(Key::F10);
  setup_.WaitFor(u"Are you sure?");
  EXPECT_TRUE(Shows(setup_, u"[10] → [25]"));
  EXPECT_FALSE(setup_.Shows(u"[Disabled] → [Enabled]"));
  EXPECT_FALSE(setup_.Shows(u"[Enabled] → [Disabled]"));
  setup_.Click(u"No");
  EXPECT_TRUE(setup_.InLoop());
}

// What the prompt's own column says is no part of the change, and would stand where the change list shows one.
TEST_F(ChangeList, APromptsOwnColumnStaysOutOfTheList) {
  Write(setup_, kRatio, 8);
  EXPECT_EQ(Rendered(setup_), u"Clock Ratio \x7F  [0] → [8]\n");
  setup_.Press(Key::F10);
  setup_.WaitFor(u"Are you sure?");
  EXPECT_TRUE(Shows(setup_, u"Clock Ratio "));
  EXPECT_TRUE(Shows(setup_, u"  [0] → [8]"));
  EXPECT_FALSE(setup_.Shows(u"4500 MHz"));
  EXPECT_TRUE(setup_.LooksLike("dialog_changes_prompt_column"));
  setup_.Click(u"No");
}

TEST_F(ChangeList, UndoRestoresEachOriginalNewestFirst) {
  Write(setup_, kLimit, 20);
  Write(setup_, kOther, 30);
  Write(setup_, kLimit, 40);

  const auto undo = [&] { return setup_.Call([] { return GuiMachine::Hooks().JournalUndoLast(); }); };
  EXPECT_EQ(undo(), EFI_SUCCESS);
  EXPECT_EQ(std::pair(Stored(setup_, kLimit), Stored(setup_, kOther)), std::pair(10ul, 30ul));
  EXPECT_EQ(undo(), EFI_SUCCESS);
  EXPECT_EQ(Stored(setup_, kOther), 1u);
  EXPECT_EQ(undo(), EFI_NO_MEDIA);
  EXPECT_EQ(Rendered(setup_), u"");
}

TEST_F(ChangeList, OnlyTheLast127ChangesAreKept) {
  for (uint16_t i = 0; i < 130; ++i) Write(setup_, {ENGINE_STORE_SETUP, static_cast<uint16_t>(200 + i), 1}, 0x55);
  const std::u16string list = Rendered(setup_);
  EXPECT_EQ(std::ranges::count(list, u'\n'), 127);
  EXPECT_TRUE(list.starts_with(u"Var0 Offset=203\n"));
}

}  // namespace
