// The engine's model of the forms, and what its controls do with keys.
#include "lib/print.h"
#include "platform/engine/language_table.h"
#include "platform/engine/tests/engine_fixture.h"

namespace {

using namespace forms;

constexpr Field kSwitch = ScratchField(0);
constexpr Field kMode = ScratchField(1);
constexpr Field kLimit = ScratchField(2, 2);
constexpr Field kVoltage = ScratchField(4, 2);
constexpr Field kName = ScratchField(6, 8);

int gTemperature = 0;

void Temperature(const FormContext& /*context*/, uint32_t sensor, std::span<char16_t> out) {
  Print(out, u"%d: %d C", sensor, gTemperature);
}
uint32_t Millivolts(const FormContext& /*context*/, const Item& /*item*/, uint64_t index) { return 975 + 25 * index; }

constexpr Option kModes[] = {{0, u"Eco"}, {5, u"Boost", kSwitch == 0}, {9, u"Turbo"}};
constexpr Item kMain[] = {
    CheckBox(u"Switch", kSwitch),
    OneOf(u"Mode", kMode, kModes),
    Number(u"Limit", kLimit, 10, 500, 5).Default(100).GrayedIf(kSwitch == 1),
    Number(u"Voltage", kVoltage, 0, 20).AutoAt(0).TranslatedBy(Millivolts).Decimals(3).Unit(u" V"),
    Submenu(u"More", 0x22).HiddenIf(kMode == 9),
};
constexpr Item kMore[] = {
    Reading(u"Sensor", Temperature, 7),
    String(u"Name", kName).Answering(ENGINE_CHECK_QUESTION_KEY, 0xB0005100),
    Date(u"Date"),
    OneOf(Text(u"Language").WithKeyword(u"SHOW_DEFAULT"), kLanguageField, kLanguageOptions),
};
constexpr Form kForms[] = {{.Id = 0x21, .Title = {75, u"Main"}, .Items = kMain, .IsTab = true},
                           {.Id = 0x22, .Title = u"More", .Items = kMore}};
constexpr Phrase kGerman[] = {{u"Switch", u"Schalter"}};
constexpr Translation kTranslations[] = {{u"de-DE", kGerman}};
constexpr QuestionName kQuickAccess[] = {{0x21, u"Mode"}, {0x22, u"Name", 0x8000}};
constexpr Answer kAnswers[] = {{.Number = ENGINE_QUERY_QUICK_ACCESS_DEFAULTS, .Questions = kQuickAccess}};
constexpr FormSet kSet = {.Forms = kForms, .Answers = kAnswers, .Translations = kTranslations};

class EngineEditing : public EngineFixture {
 protected:
  EngineEditing() { OpenWithDefaults(kSet); }

  static std::u16string ShownValue(std::u16string_view prompt) {
    ENGINE_CONTROL_OBJECT& control = Control(prompt);
    Utilities().FormatValue(&control, control.Numeric.Current, true);
    return control.Text;
  }
};

TEST_F(EngineEditing, ThePageBlobAndTheObjectsDescribeTheSameForms) {
  auto* blob = Services().Item<uint8_t>(ENGINE_ITEM_PAGE_DATA);
  auto* records = Services().Item<uint8_t>(ENGINE_ITEM_CONTROL_DATA);
  const auto offsets = Services().Item<ENGINE_OFFSET_TABLE>(ENGINE_ITEM_PAGE_OFFSETS)->Offsets();
  ASSERT_EQ(offsets.size(), 3u);
  for (size_t index = 0; index < offsets.size(); ++index) {
    const auto& page = *reinterpret_cast<const ENGINE_PAGE_RECORD*>(blob + offsets[index]);
    const auto controls = App().Pages[index]->Lists[0]->All();
    ASSERT_EQ(page.ControlCount, controls.size());
    for (size_t i = 0; i < controls.size(); ++i)
      EXPECT_EQ(CompareMem(records + page.ControlOffsets()[i], &controls[i]->Record, sizeof controls[i]->Record), 0);
  }
  EXPECT_EQ(App().Pages[0]->Lists[0]->ControlCount, 0u);
  EXPECT_EQ(App().Pages[2]->Lists[0]->Controls[1]->Record.Type, ENGINE_CONTROL_TEXT_PARTNER);

  const auto* tabs = PointerAt<ENGINE_TAB_LIST>(Services().Query(ENGINE_QUERY_TAB_BAR));
  ASSERT_EQ(tabs->Count, 1);
  EXPECT_EQ(tabs->Entries[0].TitleId, 75);
  EXPECT_EQ(App().CurrentPage, tabs->Entries[0].PageIndex);
}

TEST_F(EngineEditing, ASelectionStepsOverUnavailableOptionsAndWraps) {
  Type(u"Mode", u"+");
  EXPECT_EQ(Context().Read(kMode), 9u);
  Type(u"Mode", u"+");
  EXPECT_EQ(Context().Read(kMode), 0u);
  Type(u"Switch", u" ");
  Type(u"Mode", u"--");
  EXPECT_EQ(Context().Read(kMode), 5u);
  EXPECT_EQ(Press(u"Mode", GUI_KEY_DOWN), EFI_UNSUPPORTED);
}

TEST_F(EngineEditing, TypedNumbersAreBoundedAndSnappedToTheStep) {
  const struct {
    const char16_t* Keys;
    uint64_t Stored;
  } cases[] = {{u"+", 105}, {u"238\r", 235}, {u"99999999999999\r", 500}, {u"+", 500}, {u"3\r", 10}, {u"47\b5\r", 45}};
  for (const auto& [keys, stored] : cases) {
    Type(u"Limit", keys);
    EXPECT_EQ(Context().Read(kLimit), stored);
  }
  Type(u"Limit", u"20");
  EXPECT_EQ(Press(u"Limit", GUI_KEY_ESCAPE), EFI_SUCCESS);
  EXPECT_EQ(Context().Read(kLimit), 45u);
  EXPECT_EQ(Press(u"Limit", GUI_KEY_ESCAPE), EFI_UNSUPPORTED);
}

TEST_F(EngineEditing, ATranslatedNumberIsShownAndTypedAsWhatItStandsFor) {
  EXPECT_EQ(ShownValue(u"Voltage"), u"Auto");
  Type(u"Voltage", u"1.06\r");
  EXPECT_EQ(Context().Read(kVoltage), 3u);
  EXPECT_EQ(ShownValue(u"Voltage"), u"1.050 V");
  Type(u"Voltage", u"0\r");
  EXPECT_EQ(Context().Read(kVoltage), 0u);
}

TEST_F(EngineEditing, ConditionsFollowTheStoreAndBlockEditing) {
  Type(u"More", u"\r");
  EXPECT_EQ(App().CurrentPage, 2u);

  Context().Write(kSwitch, 1);
  Context().Write(kMode, 9);
  EXPECT_EQ(Utilities().GetCondition(&Control(u"Limit").Record), ENGINE_CONDITION_GRAYED);
  EXPECT_EQ(Utilities().GetCondition(&Control(u"More").Record), ENGINE_CONDITION_SUPPRESSED);
  EXPECT_EQ(Press(u"Limit", u'+'), EFI_UNSUPPORTED);
  EXPECT_EQ(Context().Read(kLimit), 100u);
}

TEST_F(EngineEditing, ChangingTheMonthKeepsTheDateValid) {
  EFI_TIME time{};
  time.Year = 2024;
  time.Month = 1;
  time.Day = 31;
  ASSERT_EQ(gRT->SetTime(&time), EFI_SUCCESS);
  Type(u"Date", u"+");
  gRT->GetTime(&time, nullptr);
  EXPECT_EQ(std::tuple(time.Month, time.Day), std::tuple(2, 29));
  EXPECT_EQ(Utilities().GetWeekday(&time), 4u);

  Type(u"Date", u"\r45\r2031\r");  // there is no day 45
  gRT->GetTime(&time, nullptr);
  EXPECT_EQ(std::tuple(time.Year, time.Month, time.Day), std::tuple(2031, 2, 28));
}

TEST_F(EngineEditing, AStringIsCutToItsField) {
  ENGINE_HOOK_TABLE hooks{};
  hooks.JournalSettingChange = [](uint32_t, uint32_t, size_t, const void*) { return EFI_SUCCESS; };
  hooks.TextInputExHook = [](const ENGINE_CONTROL_RECORD*, uint16_t, char16_t** text) {
    FreePool(std::exchange(*text, PoolArray<char16_t>::CopyOf(u"Overlong")->Release().data()));
    return EFI_SUCCESS;
  };
  Attach(hooks);
  Type(u"Name", u"\r");
  EXPECT_EQ(std::u16string(Control(u"Name").Text), u"Over");
  EXPECT_EQ(Context().Read(ScratchField(14)), 0u);
}

TEST_F(EngineEditing, StringsAreLiveTranslatedAndReplaceable) {
  const uint16_t reading = Utilities().GetTextValueId(Control(u"Sensor").Record.Opcode);
  gTemperature = 41;
  EXPECT_EQ(StringOf(reading), u"7: 41 C");
  Services().SetString(DynamicHandle(), reading, nullptr, u"7: 41 C");
  gTemperature = 42;
  EXPECT_EQ(StringOf(reading), u"7: 42 C");

  const uint16_t prompt = Context().StringId(u"Switch");
  ASSERT_EQ(Services().Check(ENGINE_QUERY_LANGUAGE_INDEX, LanguageIndex("de-DE")), EFI_SUCCESS);
  EXPECT_EQ(StringOf(prompt), u"Schalter");
  EXPECT_EQ(StringOf(Context().StringId(u"Mode")), u"Mode");
  Services().SetString(DynamicHandle(), prompt, u"de-DE", u"Hebel");
  EXPECT_EQ(StringOf(prompt), u"Hebel");
  EXPECT_EQ(StringOf(prompt, kEngineEnglish), u"Switch");

  EXPECT_EQ(StringOf(prompt, kEngineKeywordLanguage), u"(none)");
  EXPECT_EQ(StringOf(Utilities().GetPromptId(Control(u"Language").Record.Opcode), kEngineKeywordLanguage),
            u"SHOW_DEFAULT");
  EXPECT_EQ(StringOf(Services().NewString(DynamicHandle(), u"Added")), u"Added");
}

TEST_F(EngineEditing, AnswersNameQuestionsByTheirPrompts) {
  const uint32_t name = Context().StringId(u"Name");
  const auto* keys = PointerAt<const uint32_t>(Services().Query(ENGINE_QUERY_QUICK_ACCESS_DEFAULTS));
  EXPECT_EQ(std::vector(keys, keys + 3), (std::vector{0x210000u | Context().StringId(u"Mode"), 0x228000 | name, 0u}));

  // The reading's partner record has no key of its own, so the string is question 1.
  EXPECT_EQ(Services().Check(ENGINE_CHECK_QUESTION_KEY, 0x20001), 0xB0005100u);
  EXPECT_EQ(Services().Check(ENGINE_CHECK_QUESTION_KEY, 0x20002), 0u);
}

TEST_F(EngineEditing, AccessOutsideAStoreIsRefused) {
  uint64_t value = 0;
  EXPECT_EQ(Utilities().WriteValue(ENGINE_STORE_SETUP, sizeof(SETUP_DATA) - 1, 2, &value), EFI_BAD_BUFFER_SIZE);
  EXPECT_EQ(Utilities().WriteValue(0xFFFF0000, 0, 1, &value), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Utilities().ReadValue(kStoreCount - 1, 0, 1, &value), EFI_BAD_BUFFER_SIZE);
}

}  // namespace
