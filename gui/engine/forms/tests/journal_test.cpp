/*
 * Checks the journal of changed settings by the text it renders, the values it restores and the
 * messages it posts. Changes reach it through form questions, engine writes, typed keys and direct
 * calls, and Summary() turns the result into lines that are compared exactly. The fixture starts
 * each test with journalling on and the form defaults loaded.
 */
#include "gui/engine/forms/journal.h"

#include <algorithm>

#include "gui/engine/forms/tests/forms_fixture.h"
#include "platform/engine/language_table.h"
#include "record/gui_message_ids.h"

namespace {

using namespace forms;

constexpr uint16_t kMainId = 0x21;
constexpr uint16_t kFanId = 0x22;
constexpr Field kSwitch = ScratchField(0);
constexpr Field kLimit = ScratchField(1);
constexpr Field kMode = ScratchField(2);
constexpr Field kSpeed = ScratchField(3);
constexpr Field kLocked = ScratchField(4);

constexpr Option kModes[] = {{0, u"Eco"}, {9, u"Turbo"}};
// Mode vanishes once Switch is 1 and Locked is always grayed; the tests on hidden prompts and on
// unrecorded writes depend on this.
constexpr Item kMain[] = {
    CheckBox(u"Switch", kSwitch),
    Number(u"Limit", kLimit, 0, 100).Default(10),
    OneOf(u"Mode", kMode, kModes).HiddenIf(kSwitch == 1),
    CheckBox(u"Locked", kLocked).GrayedIf(Always),
    OneOf(u"Language", kLanguageField, kLanguageOptions),
    Time(u"Clock"),
};
// Only the part before \x7F appears in the journal. The 1 given to Answering comes back as P1 of
// the posted message.
constexpr Item kFan[] = {Number(u"Speed\x7Fnow", kSpeed, 0, 100).Unit(u"%").Answering(ENGINE_CHECK_UI_SETTING_KIND, 1)};
constexpr Form kForms[] = {{.Id = kMainId, .Title = u"Main", .Items = kMain},
                           {.Id = kFanId, .Title = u"CPU", .Items = kFan}};
constexpr Phrase kGerman[] = {{u"Language", u"Sprache"}};
constexpr Translation kTranslations[] = {{u"de-DE", kGerman}};
constexpr FormSet kSet = {.Forms = kForms, .Translations = kTranslations};

class Journal : public FormsFixture {
 protected:
  Journal() : FormsFixture(kSet) {}

  static std::u16string Summary() {
    char16_t* text = nullptr;
    size_t size = 0;
    const EFI_STATUS status = JournalRenderText(&text, &size, 0);
    // An empty journal still yields a string, only with another status, so the expected status
    // follows from the first character.
    EXPECT_EQ(status, text[0] != 0 ? EFI_SUCCESS : EFI_NOT_AVAILABLE_YET);
    return Take(text);
  }
};

TEST_F(Journal, ASettingThatWentBackIsNotListed) {
  Set(KeyOf(kMainId, u"Switch"), 1);
  Set(KeyOf(kMainId, u"Limit"), 25);
  Set(KeyOf(kMainId, u"Switch"), 0);
  EXPECT_EQ(Summary(), u"Limit \x7F  [10] → [25]\n");
}

// The writes to Limit merge into one line from the first old value, 10, to the last new one, 30,
// placed after Mode because its latest write is newer. The first undo therefore gives 10 and not
// 20, the second resets Mode, and the third finds nothing left.
TEST_F(Journal, UndoRestoresOriginalValuesNewestFirst) {
  Context().Write(kLimit, 20);
  Context().Write(kMode, 9);
  Context().Write(kLimit, 30);
  EXPECT_EQ(Summary(), u"Mode \x7F  [Eco] → [Turbo]\nLimit \x7F  [10] → [30]\n");

  EXPECT_EQ(JournalUndoLast(), EFI_SUCCESS);
  EXPECT_EQ(std::pair(Context().Read(kLimit), Context().Read(kMode)), std::pair(10ul, 9ul));
  EXPECT_EQ(JournalUndoLast(), EFI_SUCCESS);
  EXPECT_EQ(Context().Read(kMode), 0u);
  EXPECT_EQ(JournalUndoLast(), EFI_NO_MEDIA);
}

TEST_F(Journal, AFullRingDropsItsOldestEntries) {
  // The offsets run from 200 to 329. Of 130 entries 127 remain, so 200 to 202 are lost and the
  // list begins at 203.
  for (uint16_t i = 0; i < 130; ++i) Context().Write({ENGINE_STORE_SETUP, static_cast<uint16_t>(200 + i), 1}, 0x55);
  const std::u16string summary = Summary();
  EXPECT_EQ(std::ranges::count(summary, u'\n'), 127);
  EXPECT_TRUE(summary.starts_with(u"Var0 Offset=203\n"));

  char16_t small[20];
  char16_t* text = small;
  // The size is in bytes. The 20 characters take 19 of the text and a terminator, and cutting the
  // text short still counts as success.
  size_t size = sizeof small;
  EXPECT_EQ(JournalRenderText(&text, &size, 0), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(small), summary.substr(0, 19));
}

TEST_F(Journal, SomeWritesAreNotRecorded) {
  Context().Write(kLocked, 1);
  Context().Write(kLimit, 10);
  const uint16_t option = 3;
  EXPECT_EQ(JournalSettingChange(ENGINE_STORE_BOOT_ORDER, 0, sizeof option, &option), EFI_NOT_READY);
  const SETUP_DATA whole{};
  EXPECT_EQ(Utilities().WriteValue(ENGINE_STORE_SETUP, 0, sizeof whole, &whole), EFI_SUCCESS);
  JournalEnable(false);
  Context().Write(kMode, 9);
  JournalEnable(true);
  EXPECT_EQ(Summary(), u"");
}

TEST_F(Journal, ValuesOfOddAndChangingWidthsAreUndoneExactly) {
  const Field odd = ScratchField(20, 3);
  // The three writes start at the same position with widths 4, 3 and 2. After the clear, 7 8 9
  // replace the bytes 11 22 33, then FF FF replaces the first two; a single undo has to bring back
  // all three.
  Context().Write(ScratchField(20, 4), 0x44332211);
  JournalClear(false);
  const auto bytes = std::make_unique<std::array<uint8_t, 3>>(std::array<uint8_t, 3>{7, 8, 9});
  Utilities().WriteValue(odd.Store, odd.Offset, odd.Width, bytes->data());
  Context().Write(ScratchField(20, 2), 0xFFFF);
  EXPECT_EQ(JournalUndoLast(), EFI_SUCCESS);
  EXPECT_EQ(Context().Read(ScratchField(20, 4)), 0x44332211u);
}

TEST_F(Journal, ANumberIsFormattedOnlyWhileItsPageIsCurrent) {
  Context().Write(kSpeed, 40);
  EXPECT_EQ(Summary(), u"Speed \x7F  [0] → [40]\n");
  App().CurrentPage = 2;
  EXPECT_EQ(Summary(), u"Speed \x7F  [0%] → [40%]\n");
}

TEST_F(Journal, AQuestionThatHasSinceBeenHiddenKeepsItsPrompt) {
  Context().Write(kMode, 9);
  Context().Write(kSwitch, 1);
  // With Switch at 1 the values of Mode are no longer shown, and its line shrinks to the prompt.
  EXPECT_EQ(Summary(), u"Mode\nSwitch \x7F  [Disabled] → [Enabled]\n");
}

TEST_F(Journal, InterfaceSettingsAreAnnouncedAtOnce) {
  const uint64_t german = LanguageIndex("de-DE");
  Context().Write(kLanguageField, german);
  EXPECT_EQ(Summary(), u"Sprache \x7F  [English] → [Deutsch]\n");
  // Switching the journal off stops the recording but not the announcement: Speed still posts 1
  // and 7, while Limit, an ordinary question, posts nothing.
  JournalEnable(false);
  Context().Write(kSpeed, 7);
  Context().Write(kLimit, 7);
  JournalEnable(true);
  EXPECT_EQ(gPosted,
            (std::vector<PostedMessage>{{GUI_CMD_UI_SETTING_CHANGED, 0, german}, {GUI_CMD_UI_SETTING_CHANGED, 1, 7}}));
}

TEST_F(Journal, TimeChangesAndFanBlocksTakeOneLineEach) {
  EFI_TIME time{};
  time.Year = 2025;
  time.Month = 3;
  time.Day = 9;
  time.Hour = 8;
  ASSERT_EQ(gRT->SetTime(&time), EFI_SUCCESS);
  Type(u"Clock", u"++");
  const std::array<uint8_t, 53> before{};
  const std::array<uint8_t, 53> after{1};
  EXPECT_EQ(JournalPointerChange(kFanId, before.size(), before.data(), after.data()), EFI_SUCCESS);
  const std::u16string timeLine = u"Clock \x7F [03/09/2025 08:00:00] → [03/09/2025 10:00:00]\n";
  EXPECT_EQ(Summary(), timeLine + u"CPU Fan settings changed\n");

  EXPECT_EQ(JournalUndoLast(), EFI_INVALID_PARAMETER);  // the block is in no store
  // The opposite change brings the block back to its first bytes, so its line disappears.
  JournalPointerChange(kFanId, before.size(), after.data(), before.data());
  EXPECT_EQ(Summary(), timeLine);
}

TEST_F(Journal, BuffersKeptByAClearAreFreedWhenTheirSlotIsReused) {
  Context().Write(kLimit, 20);
  const size_t blocks = machine_.Pool().Outstanding().Blocks;
  JournalClear(true);
  EXPECT_EQ(Summary(), u"");
  Context().Write(kLimit, 30);
  // The new entry brings its own buffers and the kept ones are freed, which leaves the count where
  // it was before the clear.
  EXPECT_EQ(machine_.Pool().Outstanding().Blocks, blocks);
}

TEST_F(Journal, LoadingDefaultsListsWhatItChanged) {
  Context().Write(kLimit, 20);
  // Without the save, 10 to 20 to 10 would be a setting that went back and would not be listed.
  // After it, 20 is the starting value.
  ASSERT_EQ(Engine().Save(), EFI_SUCCESS);
  Context().Run(Command::LoadDefaults);
  EXPECT_EQ(Summary(), u"Limit \x7F  [20] → [10]\n");
}

}  // namespace
