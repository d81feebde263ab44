/*
 * Checks the ways a prompt is recognised apart from the text on screen: by a predefined English
 * name, by a signature, and by a keyword that gives its statement an attribute. Two fixtures open
 * the engine on different form sets, and the tests take string ids from the resulting controls.
 * Some tests also change gEngine or gPredefinedNames, which are global.
 */
#include "gui/engine/forms/prompt_names.h"

#include "gui/engine/forms/prompt_signatures.h"
#include "gui/engine/forms/tests/forms_fixture.h"
#include "gui/engine/strings/string_table.h"
#include "platform/engine/language_table.h"

namespace {

using namespace forms;

// The literal is split after \x7F because the digits of 36.00 would otherwise be read as part of
// the hexadecimal escape.
constexpr Item kItems[] = {
    CheckBox(u"CPU Clock Ratio\x7F"
             u"36.00",
             ScratchField(0)),
    CheckBox(Text(u"Fast Boot").WithKeyword(u"BOOT 01"), ScratchField(1)),
    Info(u"Board", u"Prime"),
};
constexpr Form kForms[] = {{.Id = 0x21, .Title = u"Tweaker Menu", .Items = kItems},
                           {.Id = kEngineFavoritesFormId, .Title = u"Favorites", .Items = kItems}};
constexpr Phrase kGerman[] = {{kItems[0].Prompt.English, u"CPU-Multiplikator"}, {u"Tweaker Menu", u"Tuning"}};
constexpr Translation kTranslations[] = {{u"de-DE", kGerman}};
constexpr FormSet kSet = {.Forms = kForms, .Translations = kTranslations};

class PromptNames : public FormsFixture {
 protected:
  PromptNames() : FormsFixture(kSet) {}

  static uint32_t CrcOf(std::string_view text) { return Crc32(ByteView::At(text.data(), text.size())); }
  // Page 1 is the first form, and its controls are in the order of kItems.
  static uint16_t PromptId(size_t control) {
    return ControlValueId(&App().Pages[1]->Lists[0]->Controls[control]->Record);
  }
};

TEST_F(PromptNames, PredefinedIdsMatchTheEnglishTextInAnyLanguage) {
  // Id 0xFE00 + n stands for entry n. "CPU Clock" matches although it is only part of the prompt;
  // "CPU" would fit as well, but the count of 3 leaves it out.
  static constexpr const char16_t* kNames[] = {u"CPU Clock", u"Tweaker", nullptr, u"CPU"};
  gPredefinedNames = {3, kNames};
  EngineCheck(ENGINE_QUERY_LANGUAGE_INDEX, LanguageIndex("de-DE"));
  const ENGINE_CONTROL_OBJECT* ratio = &Control(kItems[0].Prompt.English);
  // Makes sure that the text on screen is German, so that the matches below cannot come from it.
  ASSERT_EQ(StringOf(PromptId(0)), u"CPU-Multiplikator");

  EXPECT_TRUE(ControlMatchesId(ratio, 0xFE00));
  EXPECT_FALSE(ControlMatchesId(&Control(u"Fast Boot"), 0xFE00));
  EXPECT_TRUE(PageMatchesId(App().Pages[1], 0xFE01));
  EXPECT_FALSE(ControlMatchesId(ratio, 0xFE02));  // no name
  EXPECT_FALSE(ControlMatchesId(ratio, 0xFE03));  // past the count
  // Other ids are compared directly, with the string id of a prompt or the id of a form.
  EXPECT_TRUE(ControlMatchesId(ratio, PromptId(0)));
  EXPECT_TRUE(PageMatchesId(App().Pages[1], 0x21));
  // The fixture does not reset this table.
  gPredefinedNames = {};
}

TEST_F(PromptNames, SignaturesHashTheKeywordOrThePromptWithoutBlanks) {
  // The blanks and everything from \x7F on are left out of the hash. A keyword replaces the
  // prompt, so Fast Boot hashes as BOOT01, and the page title plays no part for the package bound
  // in gEngine.
  EXPECT_EQ(FormComputePromptSignature(DynamicHandle(), PromptId(0), u"Title"), CrcOf("CPUClockRatio"));
  EXPECT_EQ(FormComputePromptSignature(DynamicHandle(), PromptId(1), u"Title"), CrcOf("BOOT01"));
  EXPECT_EQ(FormComputePromptSignature(DynamicHandle(), 7, u"Title"), 0u);
}

TEST_F(PromptNames, PromptsOfOtherPackagesAreCountedAndTakeTheirPageTitle) {
  gEngine.DynamicHandle = nullptr;  // so that the forms' package counts as somebody else's
  EXPECT_EQ(FormComputePromptSignature(DynamicHandle(), PromptId(1), u"My Page"), CrcOf("BOOT01MyPage"));

  FormCountPromptSignatures();
  const PROMPT_STATISTICS& counted = gPromptStatistics;
  // The two check boxes are counted; the Info item and the favorites form, which repeats the same
  // items, add nothing. Both prompts take a title, one has a keyword, and they share one handle.
  EXPECT_EQ(std::tuple(counted.OtherPrompts, counted.KeywordsUsed, counted.TitlesAdded, counted.OtherHandleCount),
            std::tuple(2, 1, 2, 1));
}

// SUBMENUS runs past a known keyword and SHOW_EXPO_BOOST stops short of one; both must leave their
// statement plain.
constexpr Item kMarkedItems[] = {
    CheckBox(Text(u"Plain"), ScratchField(0)),
    CheckBox(Text(u"Menu").WithKeyword(u"SUBMENU"), ScratchField(1)),
    CheckBox(Text(u"Menus").WithKeyword(u"SUBMENUS"), ScratchField(2)),
    CheckBox(Text(u"Hidden").WithKeyword(u"HIDDEN_ITEM"), ScratchField(3)),
    CheckBox(Text(u"Default").WithKeyword(u"SHOW_DEFAULT"), ScratchField(4)),
    CheckBox(Text(u"Boost").WithKeyword(u"SHOW_EXPO_BOOST_DEFAULT_2"), ScratchField(5)),
    CheckBox(Text(u"Short").WithKeyword(u"SHOW_EXPO_BOOST"), ScratchField(6)),
};
constexpr Form kMarkedForms[] = {{.Id = 0x21, .Title = u"Marked", .Items = kMarkedItems}};
constexpr FormSet kMarkedSet = {.Forms = kMarkedForms};

class StatementAttributes : public FormsFixture {
 protected:
  StatementAttributes() : FormsFixture(kMarkedSet) {}
};

TEST_F(StatementAttributes, AKeywordMarksItsStatement) {
  const std::pair<const char16_t*, GUI_STATEMENT_ATTRIBUTE> cases[] = {
      {u"Plain", GUI_STATEMENT_PLAIN},          {u"Menu", GUI_STATEMENT_SUBMENU},
      {u"Menus", GUI_STATEMENT_PLAIN},          {u"Hidden", GUI_STATEMENT_HIDDEN_ITEM},
      {u"Default", GUI_STATEMENT_SHOW_DEFAULT}, {u"Boost", GUI_STATEMENT_SHOW_BOOST_DEFAULT},
      {u"Short", GUI_STATEMENT_PLAIN},
  };
  // Compared again after the loop, so a string that a lookup leaves allocated fails the test.
  const size_t blocks = machine_.Pool().Outstanding().Blocks;
  for (const auto& [prompt, expected] : cases) {
    const ENGINE_CONTROL_RECORD& record = Control(prompt).Record;
    EXPECT_EQ(GuiGetStatementAttribute(record.Handle, ControlValueId(&record)), expected)
        << static_cast<int>(prompt[0]);
  }
  EXPECT_EQ(machine_.Pool().Outstanding().Blocks, blocks);
}

}  // namespace
