#include "gui/tests/forms_desktop.h"
#include "platform/engine/language_table.h"

namespace {

using namespace forms;
using Prompts = std::vector<std::u16string>;

enum : uint16_t { kSourceForm = 0x21, kNewForm = 0x31, kLaterForm = 0x32 };
enum : uint16_t { kTitle = 0x900, kHeading, kLink, kA, kB, kC, kD, kThemePrompt = 2339 };

constexpr Item kItems[] = {
    CheckBox({kA, u"A"}, ScratchField(0)),
    CheckBox({kB, u"B"}, ScratchField(1)),
    CheckBox({kB, u"B"}, ScratchField(2)),
    CheckBox({kC, u"C"}, ScratchField(3)),
    Label(u"Engine's own").OfKind(ENGINE_KIND_NOT_CLONABLE),
    CheckBox({kD, u"D"}, ScratchField(4)),
    Number(u"CPU Clock Ratio", ScratchField(5), 1, 50),
};
constexpr Form kForms[] = {{.Id = kSourceForm, .Title = u"Source", .Items = kItems, .IsTab = true}};
constexpr Text kStrings[] = {{kTitle, u"New"}, {kHeading, u"Heading"}, {kLink, u"Link"}, {kThemePrompt, u"Theme"}};
constexpr const char16_t* kNames[] = {u"CPU Clock"};
constexpr Phrase kGerman[] = {{u"CPU Clock Ratio", u"CPU-Multiplikator"}};
constexpr Translation kTranslations[] = {{u"de-DE", kGerman}};
constexpr PAGE_DESCRIPTOR kNewPage = {PAGE_DESC_SELECT_PAGE, kNewForm, kTitle, 0};

uint64_t gActionArgument = 0;
constexpr ENGINE_EXEC_ACTION kActions[] = {
    {7, [](ENGINE_CONTROL_OBJECT*, uint64_t argument) { gActionArgument = argument; }, 42}, {}};
constexpr Answer kAnswers[] = {{.Number = ENGINE_ITEM_ACTION_LIST, .Pointer = kActions}};

// A setup that has been entered with these descriptors.
class Composed {
 public:
  // Composed while the language with that code is the current one.
  explicit Composed(std::vector<PAGE_DESCRIPTOR> steps, const char* language = "en-US")
      : steps_((steps.push_back({PAGE_DESC_COMMIT, 0, 0, 0}), std::move(steps))),
        set_{.Forms = kForms,
             .Answers = kAnswers,
             .Strings = kStrings,
             .Translations = kTranslations,
             .PageDescriptors = steps_,
             .PredefinedNames = kNames},
        gui_(set_) {
    gui_.Send(nullptr, GUI_CMD_UI_SETTING_CHANGED, ENGINE_UI_SETTING_LANGUAGE, LanguageIndex(language));
    gui_.Call([&] { gui_->GuiRefreshFromEngine(false); });
  }

  static ENGINE_SERVICES& Services() { return *GuiMachine::Engine().Services; }
  static ENGINE_OFFSET_TABLE& Table() { return *Services().Item<ENGINE_OFFSET_TABLE>(ENGINE_ITEM_PAGE_OFFSETS); }
  static ENGINE_PAGE_RECORD& Page(uint32_t page) {
    return *reinterpret_cast<ENGINE_PAGE_RECORD*>(Services().Item<uint8_t>(ENGINE_ITEM_PAGE_DATA) +
                                                  Table().Offsets()[page]);
  }
  static ENGINE_CONTROL_RECORD& Record(uint32_t page, size_t position) {
    return *reinterpret_cast<ENGINE_CONTROL_RECORD*>(Services().Item<uint8_t>(ENGINE_ITEM_CONTROL_DATA) +
                                                     Page(page).ControlOffsets()[position]);
  }
  static std::span<ENGINE_CONTROL_OBJECT*> Objects(uint32_t page) {
    return FormsDesktop::App().Pages[page]->Lists[0]->All();
  }

  // By the blob, with which the objects must agree. The blank first line of a new page is left out.
  static Prompts PromptsOf(uint32_t page) {
    EXPECT_EQ(Page(page).ControlCount, Objects(page).size());
    Prompts prompts;
    for (size_t position = page > 1 ? 1 : 0; position < Page(page).ControlCount; ++position) {
      EXPECT_EQ(Record(page, position).Opcode, Objects(page)[position]->Record.Opcode);
      prompts.push_back(FormsDesktop::StringOf(FormsDesktop::Utilities().GetPromptId(Record(page, position).Opcode)));
    }
    return prompts;
  }

 private:
  std::vector<PAGE_DESCRIPTOR> steps_;
  FormSet set_;
  FormsDesktop gui_;
};

TEST(PageComposer, NewPagesJoinTheBlobAndForwardReferencesAreResolved) {
  const Composed setup({kNewPage,
                        {PAGE_DESC_SUBTITLE, 0, kHeading, 0},
                        kNewPage,
                        {PAGE_DESC_COPY_QUESTION, kSourceForm, kEnginePredefinedIdBase, 0},
                        {PAGE_DESC_REF, kLaterForm, kLink, 0},
                        {PAGE_DESC_SELECT_PAGE, kLaterForm, kTitle, 0},
                        {PAGE_DESC_ACTION, 8, kLink, 0},
                        {PAGE_DESC_ACTION, 7, kLink, 0},
                        {PAGE_DESC_DYNAMIC_ONE_OF, 1, kThemePrompt, 0}});
  ASSERT_EQ(setup.Table().Count, 4);
  EXPECT_EQ(setup.PromptsOf(1).size(), std::size(kItems));
  EXPECT_EQ(setup.PromptsOf(2), (Prompts{u"Heading", u"CPU Clock Ratio", u"Link"}));
  EXPECT_EQ(setup.PromptsOf(3), (Prompts{u"Link", u"Theme"}));
  EXPECT_EQ(setup.Page(3).FormId, kLaterForm);
  for (const ENGINE_CONTROL_RECORD& link : {setup.Record(2, 3), setup.Objects(2)[3]->Record}) {
    EXPECT_EQ(link.TargetPageIndex, 3);
    EXPECT_EQ(link.Flags, ENGINE_RECORD_SHOWN);
  }

  ENGINE_ACTION_RECORD enter = {};
  enter.Kind = ENGINE_ACTION_KEY;
  enter.Character = u'\r';
  setup.Objects(3)[1]->Methods->Action(setup.Objects(3)[1], &enter);
  EXPECT_EQ(gActionArgument, 42);

  const ENGINE_SELECTION_STATE& themes = setup.Objects(3)[2]->Selection;
  ASSERT_EQ(themes.OptionCount, 1);
  EXPECT_EQ(themes.Options[0].Value, THEME_NUMBER_DEFAULT);
}

TEST(PageComposer, APredefinedNameIsLookedUpInEnglishWhateverTheLanguage) {
  const Composed setup({kNewPage, {PAGE_DESC_COPY_QUESTION, kSourceForm, kEnginePredefinedIdBase, 0}}, "de-DE");
  EXPECT_EQ(setup.PromptsOf(2), (Prompts{u"CPU-Multiplikator"}));
}

TEST(PageComposer, CopiesWhatEachKindOfRangeNames) {
  const std::pair<std::vector<PAGE_DESCRIPTOR>, Prompts> cases[] = {
      {{{PAGE_DESC_COPY_BEFORE_END, kSourceForm, kA, kB}}, {u"A"}},
      {{{PAGE_DESC_COPY_INCLUSIVE, kSourceForm, kA, kB}}, {u"A", u"B", u"B"}},
      {{{PAGE_DESC_COPY_AFTER_START, kSourceForm, kB, kD}}, {u"C", u"D"}},
      {{{PAGE_DESC_COPY_QUESTION, kSourceForm, 2, 2}, {PAGE_DESC_COPY_INCLUSIVE, kSourceForm, kLink, kD}},
       {u"B", u"C"}},
      {{{PAGE_DESC_COPY_QUESTION, kSourceForm, kB, PAGE_DESCRIPTOR::kByKeyAndExclude},
        {PAGE_DESC_EXCLUDE, kSourceForm, kD, 0},
        {PAGE_DESC_COPY_QUESTION, kSourceForm, PAGE_DESCRIPTOR::kAllControls, 0}},
       {u"B", u"B", u"A", u"C", u"CPU Clock Ratio"}},
  };
  std::vector<PAGE_DESCRIPTOR> steps;
  uint16_t form = kNewForm;
  for (const auto& [copies, expected] : cases) {
    steps.push_back({PAGE_DESC_SELECT_PAGE, form++, kTitle, 0});
    steps.insert(steps.end(), copies.begin(), copies.end());
  }
  const Composed setup(steps);
  uint32_t page = 2;
  for (const auto& [copies, expected] : cases) EXPECT_EQ(setup.PromptsOf(page++), expected);
}

TEST(PageComposer, StaysWithinAPagesRoomAndEightLinks) {
  std::vector<PAGE_DESCRIPTOR> steps = {kNewPage};
  steps.insert(steps.end(), 600, {PAGE_DESC_SUBTITLE, 0, kHeading, 0});
  steps.insert(steps.end(), 9, {PAGE_DESC_PAGE_LINK, kNewForm, 0, 0});
  const Composed setup(steps);
  EXPECT_EQ(setup.PromptsOf(2), Prompts(ENGINE_COMPOSED_PAGE_RECORD::kMaxControls - 1, u"Heading"));
  EXPECT_EQ(setup.Services().Query(ENGINE_QUERY_PAGE_LINK_COUNT), 8);
  EXPECT_EQ(PointerAt<ENGINE_TAB_LIST>(setup.Services().Query(ENGINE_QUERY_TAB_BAR))->Entries[0].PageIndex, 2);
}

TEST(PageComposer, AnEngineThatSendsNoDescriptorsGetsNoNewPages) {
  static constexpr PAGE_DESCRIPTOR kSteps[] = {kNewPage, {PAGE_DESC_COMMIT, 0, 0, 0}};
  static constexpr FormSet kSet = {.Forms = kForms, .Strings = kStrings, .PageDescriptors = kSteps};
  GuiMachine gui({.Screen = {1024, 768}, .Forms = &kSet});
  const ENGINE_HOST_CALLBACK forgetful = [](GUI_MESSAGE* request) {
    if (request->Id != ENGINE_REQ_PAGE_DESCRIPTORS) GuiMachine::Engine().HostCallback(request);
  };
  ASSERT_EQ(gui.Call([&] { return gui->GuiInitialize(forgetful, GUI_START_NORMAL); }), EFI_SUCCESS);
  const uint32_t pages = Composed::Table().Count;
  gui.Call([&] { gui->GuiRefreshFromEngine(false); });
  EXPECT_EQ(Composed::Table().Count, pages);
  EXPECT_EQ(Composed::PromptsOf(1).size(), std::size(kItems));
}

}  // namespace
