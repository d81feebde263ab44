#include "gui/controls/questions/question_control.h"

#include <array>

#include "gui/controls/questions/setup_item_list.h"
#include "gui/tests/forms_desktop.h"

namespace {

using namespace forms;

constexpr Option kTwo[] = {{10, u"Off"}, {20, u"On"}};
constexpr Option kFour[] = {{10, u"North"}, {20, u"East"}, {30, u"South"}, {40, u"West"}};
constexpr Option kFive[] = {{10, u"One"}, {20, u"Two"}, {30, u"Three"}, {40, u"Four"}, {50, u"Five"}};
constexpr Field kSwitch = ScratchField(0);
constexpr Field kDirection = ScratchField(1);
constexpr Field kCount = ScratchField(2);
constexpr uint16_t kOtherForm = 0x22;

constexpr Item kItems[] = {
    OneOf(u"Switch", kSwitch, kTwo).Default(10),
    OneOf(u"Direction", kDirection, kFour).Default(10),
    OneOf(u"Count", kCount, kFive).Default(10),
    Number(u"Limit", ScratchField(3), 0, 100, 5).Unit(u" W").Default(35).HiddenIf(kSwitch == 20),
    Submenu(u"More", kOtherForm),
    Info(u"Board", u"Prime"),
    CheckBox(u"Grey", ScratchField(4)).GrayedIf(Always),
};
constexpr Form kForms[] = {{.Id = 0x21, .Title = u"Main", .Items = kItems}, {.Id = kOtherForm, .Title = u"Other"}};
constexpr FormSet kSet = {.Forms = kForms};

constexpr auto kManyItems = []<size_t... I>(std::index_sequence<I...>) {
  return std::array{CheckBox(u"Port", ScratchField(I)).Default(0)...};
}(std::make_index_sequence<20>());
constexpr Form kManyForms[] = {{.Id = 0x21, .Title = u"Ports", .Items = kManyItems}};
constexpr FormSet kManySet = {.Forms = kManyForms};

GUI_WINDOW* Row(const FormsDesktop& gui, uint32_t index) { return gui.Find(GUI_WND_SETUP_ITEM_ROW_BASE + index); }

void ClickEditor(FormsDesktop& gui, uint32_t index) {
  const auto area = gui.AreaOf(gui->WndFindChild(Row(gui, index), GUI_WND_QUESTION_EDITOR));
  gui.Click(Point{(area.Left + area.Right) / 2, (area.Top + area.Bottom) / 2});
}

std::vector<uint32_t> RowsOf(const FormsDesktop& gui) {
  std::vector<uint32_t> rows;
  for (uint32_t index = 0; index < 32; ++index) {
    if (Row(gui, index) != nullptr) rows.push_back(index);
  }
  return rows;
}

TEST(QuestionControl, EachKindOfEditorStoresJournalsAndReportsTheSecondOption) {
  FormsDesktop gui(kSet);
  gui.Hooks().JournalEnable(true);
  gui.ListQuestions(3);
  std::vector<QUESTION_KEY> changes;
  const QUESTION_CHANGE_ROUTINE record = [](QUESTION_KEY key, uint64_t context) {
    GUI_WORD(context).As<std::vector<QUESTION_KEY>*>()->push_back(key);
    return EFI_SUCCESS;
  };
  for (uint32_t row = 0; row < 3; ++row) gui.Send(Row(gui, row), GUI_MSG_QUESTION_SET_CHANGE_HOOK, record, &changes);

  ClickEditor(gui, 0);
  gui.Click(u"North");
  gui.Click(u"East");
  gui.Click(u"One");
  EXPECT_TRUE(Shows(gui, u"Five"));
  gui.Click(u"Two");

  for (const Field field : {kSwitch, kDirection, kCount}) EXPECT_EQ(gui.Stored(field), 20);
  EXPECT_EQ(changes, (std::vector{MakeQuestionKey(1, 0), MakeQuestionKey(1, 1), MakeQuestionKey(1, 2)}));
  EXPECT_TRUE(Shows(gui, u"Two"));

  // Undoing proves the journal; the refresh that shows it must not count as another change.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(gui.Hooks().JournalUndoLast(), EFI_SUCCESS);
  for (uint32_t row = 0; row < 3; ++row) gui.Send(Row(gui, row), GUI_MSG_REFRESH);
  gui.Settle();
  for (const Field field : {kSwitch, kDirection, kCount}) EXPECT_EQ(gui.Stored(field), 10);
  EXPECT_TRUE(Shows(gui, u"North"));
  EXPECT_EQ(changes.size(), 3);
}

TEST(QuestionControl, FollowsConditionsAndHandsSubmenusToTheListsParent) {
  FormsDesktop gui(kSet);
  GUI_WINDOW* list = gui.ListQuestions(6);
  EXPECT_EQ(gui.Send(list, GUI_MSG_LIST_ADD_ITEM, MakeQuestionKey(1, 6)), GUI_STATUS_REFUSED);
  EXPECT_EQ(gui.Send(list, GUI_MSG_LIST_INSERT_ITEM, 0, MakeQuestionKey(9, 0)), GUI_STATUS_REFUSED);
  gui.Settle();
  EXPECT_TRUE(gui.LooksLike("setup_item_list", gui.AreaOf(list)));

  ClickEditor(gui, 0);
  EXPECT_FALSE(Row(gui, 3)->Has(GUI_FLAG_VISIBLE));

  gui.Click(u"Go");
  const auto requests = gui.Received(GUI_MSG_NOTIFY_SUBMENU);
  ASSERT_EQ(requests.size(), 1);
  EXPECT_EQ(requests[0].P1, 2);
  EXPECT_EQ(requests[0].P2, kOtherForm);
}

TEST(SetupItemList, KeepsControlsOnlyForTheRowsInView) {
  FormsDesktop gui(kManySet);
  GUI_WINDOW* list = gui.ListQuestions(20);
  EXPECT_EQ(RowsOf(gui), (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7}));

  for (int i = 0; i < 19; ++i) gui.Press(Key::Down);
  EXPECT_EQ(RowsOf(gui), (std::vector<uint32_t>{12, 13, 14, 15, 16, 17, 18, 19}));
  gui.Press(Key::Space);
  for (uint16_t i = 0; i < 20; ++i) EXPECT_EQ(gui.Stored(ScratchField(i)), i == 19 ? 1 : 0) << i;

  gui.Send(list, GUI_MSG_LIST_CLEAR);
  EXPECT_TRUE(RowsOf(gui).empty());
  EXPECT_FALSE(list->Has(GUI_FLAG_FOCUSABLE));
}

TEST(SetupItemList, RowsFollowTheirQuestionsWhenItemsComeAndGo) {
  FormsDesktop gui(kManySet);
  GUI_WINDOW* list = gui.ListQuestions(3);
  gui.Send(list, GUI_MSG_LIST_DELETE_ITEM, 0);
  gui.Settle();
  EXPECT_EQ(RowsOf(gui), (std::vector<uint32_t>{0, 1}));

  ClickEditor(gui, 0);
  EXPECT_EQ(gui.Stored(ScratchField(0)), 0);
  EXPECT_EQ(gui.Stored(ScratchField(1)), 1);

  // The questions are now 1 and 2; one put in front moves them a row down.
  gui.Send(list, GUI_MSG_LIST_INSERT_ITEM, 0, MakeQuestionKey(1, 5));
  gui.Settle();
  EXPECT_EQ(RowsOf(gui), (std::vector<uint32_t>{0, 1, 2}));
  ClickEditor(gui, 0);
  ClickEditor(gui, 2);
  for (uint16_t i = 0; i < 6; ++i) EXPECT_EQ(gui.Stored(ScratchField(i)), i == 1 || i == 2 || i == 5 ? 1 : 0) << i;
}

}  // namespace
