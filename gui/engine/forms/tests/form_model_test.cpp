#include "gui/engine/forms/tests/forms_fixture.h"
#include "record/gui_status.h"

namespace {

using namespace forms;

constexpr uint16_t kMainId = 0x21;
constexpr uint16_t kMoreId = 0x22;
constexpr Field kMode = ScratchField(1);
constexpr Field kSwitch = ScratchField(2);
constexpr Field kLimit = ScratchField(4, 2);

std::vector<std::string> gCalls;

void Changed(const FormContext& /*context*/, const Item& /*item*/) { gCalls.emplace_back("changed"); }
void Refreshed(const FormContext& context, const Item& /*item*/) {
  gCalls.emplace_back(context.Services->Query(ENGINE_QUERY_CALLBACK_ACTIVE) == 1 ? "refreshed" : "unannounced");
}
uint32_t Doubled(const FormContext& /*context*/, const Item& /*item*/, uint64_t value) { return 2 * value; }

constexpr Option kModes[] = {{0, u"Eco"}, {5, u"Boost", Always}, {9, u"Turbo"}};
constexpr Item kMain[] = {
    Label(u"Heading"),
    {.Type = ENGINE_CONTROL_TYPE{30}, .Prompt = u"Unknown"},
    OneOf(u"Mode", kMode, kModes).Help(u"How fast").OnChange(Changed),
    CheckBox(u"Switch", kSwitch),
};
constexpr Item kMore[] = {
    Info(u"Board", u"Prime").OnRefresh(Refreshed).RefreshedEvery(500),
    Number(u"Limit", kLimit, 10, 500, 5).GrayedIf(kSwitch == 0).TranslatedBy(Doubled).Default(20),
    Number(u"Limit", kLimit, 10, 100, 5).HiddenIf(kMode == 9),
    Submenu(u"Back", kMainId),
    Submenu(u"Stay", kMoreId),
    String(u"Name", ScratchField(8, 32)),
    Action(u"Run", Changed).LockedIf(kSwitch == 1),
};
constexpr Form kForms[] = {{.Id = kMainId, .Title = u"Main", .Items = kMain},
                           {.Id = kMoreId, .Title = u"More", .Items = kMore}};
constexpr FormSet kSet = {.Forms = kForms};

class FormModel : public FormsFixture {
 protected:
  FormModel() : FormsFixture(kSet) { gCalls.clear(); }

  static QUESTION_INFO InfoOf(QUESTION_KEY key) {
    QUESTION_INFO info;
    EXPECT_EQ(FormGetQuestionInfo(key, &info), EFI_SUCCESS);
    return info;
  }
};

TEST_F(FormModel, ChoosingAnOptionStoresItsValueAtItsOffsetAlone) {
  const QUESTION_KEY key = KeyOf(kMainId, u"Mode");
  EXPECT_EQ(key, MakeQuestionKey(1, 1));  // the unknown control has no key
  SETUP_DATA expected = Context().Setup();
  MutableBytesOf(expected)[kMode.Offset] = 9;

  EXPECT_EQ(Set(key, 2), EFI_SUCCESS);
  EXPECT_EQ(Set(key, 3), EFI_INVALID_PARAMETER);
  EXPECT_TRUE(SameBytes(BytesOf(Context().Setup()), BytesOf(expected)));
  EXPECT_EQ(gCalls, std::vector<std::string>{"changed"});
}

TEST_F(FormModel, NothingIsWrittenUnderAnEngineDialog) {
  gEngineDialogActive = true;
  EXPECT_EQ(Set(KeyOf(kMainId, u"Mode"), 2), EFI_WRITE_PROTECTED);
  EXPECT_EQ(FormRunQuestionCallback(KeyOf(kMoreId, u"Board")), EFI_INVALID_PARAMETER);
  EXPECT_EQ(Context().Read(kMode), 0u);
}

TEST_F(FormModel, OnlySelectionsAndNumbersAreWritten) {
  const SETUP_DATA before = Context().Setup();
  EXPECT_EQ(Set(KeyOf(kMoreId, u"Name"), 7), EFI_SUCCESS);
  EXPECT_EQ(Set(KeyOf(kMoreId, u"Board"), 7), GUI_STATUS_DONE);
  EXPECT_EQ(Set(MakeQuestionKey(1, 3), 7), EFI_NOT_FOUND);
  EXPECT_EQ(Set(MakeQuestionKey(9, 0), 7), EFI_NOT_FOUND);
  EXPECT_TRUE(SameBytes(BytesOf(Context().Setup()), BytesOf(before)));
}

TEST_F(FormModel, QuestionsReportTheirKindAndAccess) {
  const struct {
    QUESTION_KEY Key;
    QUESTION_KIND Kind;
    uint64_t Access;
  } cases[] = {
      {MakeQuestionKey(1, 0), QUESTION_KIND_STATIC, 0},
      {MakeQuestionKey(1, 2), QUESTION_KIND_CHECK, 0},
      {MakeQuestionKey(2, 0), QUESTION_KIND_TEXT, QUESTION_ACCESS_LIVE},
      {MakeQuestionKey(2, 1), QUESTION_KIND_NUMERIC, QUESTION_ACCESS_GRAYED},
      {MakeQuestionKey(2, 3), QUESTION_KIND_SUBMENU, 0},
      {MakeQuestionKey(2, 4), QUESTION_KIND_ACTION, 0},
      {MakeQuestionKey(2, 5), QUESTION_KIND_STRING, 0},
      {MakeQuestionKey(2, 6), QUESTION_KIND_ACTION, 0},
  };
  for (const auto& [key, kind, access] : cases)
    EXPECT_EQ(std::pair(InfoOf(key).Kind, InfoOf(key).Access), std::pair(kind, access)) << std::hex << key;
  EXPECT_EQ(StringOf(InfoOf(KeyOf(kMainId, u"Mode")).HelpId), u"How fast");

  EXPECT_EQ(FormFindPageByFormId(kMoreId), MakeQuestionKey(2, 7));
  Context().Write(kSwitch, 1);  // an action that cannot be used loses its key
  EXPECT_EQ(FormFindPageByFormId(kMoreId), MakeQuestionKey(2, 6));
}

TEST_F(FormModel, OfTwoQuestionsWithOnePromptTheUsableOneIsFound) {
  EXPECT_EQ(KeyOf(kMoreId, u"Limit"), MakeQuestionKey(2, 2));
  Context().Write(kMode, 9);
  EXPECT_EQ(KeyOf(kMoreId, u"Limit"), MakeQuestionKey(2, 1));
  EXPECT_EQ(KeyOf(kMainId, u"Limit"), 0u);
}

TEST_F(FormModel, ValuesComeWithTheirDetails) {
  Context().Write(kMode, 9);
  const auto read = [](uint16_t form, const char16_t* prompt, auto check) {
    QUESTION_VALUE value;
    ASSERT_EQ(FormGetQuestionValue(KeyOf(form, prompt), &value, true), EFI_SUCCESS);
    check(value);
    EXPECT_EQ(FormFreeQuestionValue(&value), EFI_SUCCESS);
  };
  const size_t blocks = machine_.Pool().Outstanding().Blocks;
  read(kMainId, u"Mode", [](const QUESTION_VALUE& value) {
    EXPECT_EQ(std::pair(value.Current, value.Count), std::pair(2ul, 3ul));
    EXPECT_EQ(value.Options.Values[1], 5u);
    EXPECT_EQ(StringOf(value.Options.StringIds[2]), u"Turbo");
    EXPECT_EQ(std::vector(value.Options.Marks, value.Options.Marks + 3), (std::vector<uint64_t>{0, 1, 0}));
  });
  read(kMainId, u"Switch", [](const QUESTION_VALUE& value) { EXPECT_EQ(value.Options.StringIds[1], 0xF8002u); });
  read(kMoreId, u"Board", [](const QUESTION_VALUE& value) { EXPECT_EQ(std::u16string(value.Text), u"Prime"); });
  read(kMoreId, u"Back", [](const QUESTION_VALUE& value) { EXPECT_EQ(value.Current, kMainId); });
  read(kMoreId, u"Name", [](const QUESTION_VALUE& value) { EXPECT_EQ(value.Current, 0u); });
  read(kMoreId, u"Limit", [](const QUESTION_VALUE& value) {
    EXPECT_EQ(std::tuple(value.Current, value.Range.Minimum, value.Range.Maximum, value.Range.Step),
              std::tuple(20, 10, 500, 5));
  });
  EXPECT_EQ(machine_.Pool().Outstanding().Blocks, blocks);
}

TEST_F(FormModel, ATextStatementsCallbackRunsThroughItsPartner) {
  EXPECT_EQ(FormRunQuestionCallback(KeyOf(kMoreId, u"Board")), EFI_SUCCESS);
  EXPECT_EQ(FormRunQuestionCallback(KeyOf(kMainId, u"Switch")), GUI_STATUS_DONE);
  EXPECT_EQ(gCalls, std::vector<std::string>{"refreshed"});
  EXPECT_EQ(EngineQuery(ENGINE_QUERY_CALLBACK_ACTIVE), 0u);
}

TEST_F(FormModel, AnEditorRunsOnItsQuestionsPageAndOnlyASubmenuMovesOn) {
  gShowOptionPopup = [](ENGINE_CONTROL_OBJECT* control) {
    EXPECT_EQ(gEngine.App->CurrentPage, 1u);
    EXPECT_TRUE(control->Active);
    EXPECT_EQ(control->Selection.CurrentIndex, 2);
    return EFI_ABORTED;
  };
  Context().Write(kMode, 9);
  App().CurrentPage = 0;
  EXPECT_EQ(FormGoToQuestion(KeyOf(kMainId, u"Mode"), GUI_KEY_ENTER), EFI_ABORTED);
  EXPECT_EQ(FormGoToQuestion(KeyOf(kMoreId, u"Run"), GUI_KEY_ENTER), EFI_SUCCESS);
  EXPECT_EQ(gCalls.size(), 1u);
  EXPECT_EQ(App().CurrentPage, 0u);
  EXPECT_FALSE(Control(u"Mode").Active);

  EXPECT_EQ(FormGoToQuestion(KeyOf(kMoreId, u"Back"), GUI_KEY_ENTER), EFI_SUCCESS);
  EXPECT_EQ(App().CurrentPage, 1u);
}

TEST_F(FormModel, TheCurrentValueOfATranslatedNumberIsWhatItStandsFor) {
  uint64_t value = 1;
  GetControlCurrentValue(&Control(u"Limit"), &value, nullptr);
  EXPECT_EQ(value, 40u);
  Engine().SetAnswer(ENGINE_QUERY_MARK_DEFAULTS, 0);
  value = 1;
  GetControlCurrentValue(&Control(u"Limit"), &value, nullptr);
  EXPECT_EQ(value, 1u);
}

TEST_F(FormModel, EngineStringsAreCutToTheBuffer) {
  const uint16_t title = FormGetPageTitle(kMainId, false);
  char16_t text[3];
  ASSERT_EQ(FormGetEngineString(title, text, std::size(text), DynamicHandle()), EFI_SUCCESS);
  EXPECT_EQ(std::u16string(text), u"Ma");
  EXPECT_EQ(FormGetEngineString(7, text, std::size(text), DynamicHandle()), EFI_NOT_FOUND);
  EXPECT_EQ(Take(PointerAt<char16_t>(FormGetPageTitle(kMoreId, true))), u"More");
}

}  // namespace
