#include "gui/controls/popups/option_list_popup.h"
#include "gui/controls/popups/option_popup.h"
#include "gui/controls/questions/question_control.h"
#include "gui/controls/questions/setup_item_list.h"
#include "gui/tests/forms_desktop.h"

namespace {

using namespace forms;

constexpr Field kLimit = ScratchField(0);
constexpr Field kMode = ScratchField(1);
constexpr Field kClock = ScratchField(2, 2);
constexpr Option kModes[] = {{0, u"Silent"}, {1, u"Eco"}, {2, u"Boost", Always}, {3, u"Turbo"}, {4, u"Extreme"}};
constexpr Item kItems[] = {
    Number(u"Power Limit", kLimit, 0, 100, 5).Default(35),
    OneOf(u"Mode", kMode, kModes).Default(1),
    Number(u"Clock", kClock, 100, 5000).Default(3000),
};
constexpr Form kForms[] = {{.Id = 0x21, .Title = u"Main", .Items = kItems}};
constexpr FormSet kSet = {.Forms = kForms};

TEST(OptionPopup, ANumberIsStoredByEnterAndLeftAloneByEscape) {
  FormsDesktop gui(kSet);
  gui.ListQuestions(3);
  gui.Click(u"35");
  EXPECT_TRUE(Shows(gui, u"Last Setting : 35"));
  gui.Press(Key::Down);
  gui.Press(Key::Escape);
  EXPECT_EQ(gui.Find(GUI_WND_OPTION_POPUP), nullptr);
  EXPECT_EQ(gui.Stored(kLimit), 35);

  gui.Press(Key::Enter);
  gui.Press(Key::Down);
  gui.Press(Key::Enter);
  EXPECT_EQ(gui.Stored(kLimit), 40);
  gui.Click(u"40");
  EXPECT_TRUE(Shows(gui, u"Last Setting : 40"));
  gui.Press(Key::Escape);

  // Far beyond the rows that are formatted beforehand.
  gui.Click(u"3000");
  gui.Click(u"2999");
  EXPECT_EQ(gui.Stored(kClock), 2999);
}

// Before the engine has entered the setup there is nothing to choose for.
TEST(OptionPopup, WaitsForTheSetupToBeEntered) {
  FormsDesktop gui(kSet, {}, FormsDesktop::Entry::NotEntered);
  gui.ListQuestions(3);
  gui.Click(u"35");
  EXPECT_EQ(gui.Find(GUI_WND_OPTION_POPUP), nullptr);
  gui.Send(gui.Special(GUI_SPECIAL_ADVANCED_SCREEN), GUI_MSG_ENGINE_ENTER, 0, nullptr);
  gui.Click(u"35");
  EXPECT_NE(gui.Find(GUI_WND_OPTION_POPUP), nullptr);
  gui.Press(Key::Escape);
}

TEST(OptionPopup, AMarkedOptionCannotBeChosen) {
  for (const uint32_t theme : {35, 14}) {
    FormsDesktop gui(kSet, {.Theme = theme});
    gui.ListQuestions(2);
    gui.Click(u"Eco");
    EXPECT_EQ(gui.Find(GUI_WND_OPTION_POPUP_LIST) != nullptr, theme == 14);
    gui.Press(Key::Down);
    gui.Press(Key::Enter);
    EXPECT_EQ(gui.Stored(kMode), 3) << theme;
  }
}

TEST(OptionPopup, AFailedWriteIsNotReportedAsAChange) {
  FormsDesktop gui(kSet);
  gui.ListQuestions(2);
  const QUESTION_CHANGE_ROUTINE complain = [](QUESTION_KEY, uint64_t) {
    ADD_FAILURE();
    return EFI_SUCCESS;
  };
  gui.Send(gui.Find(GUI_WND_SETUP_ITEM_ROW_BASE + 1), GUI_MSG_QUESTION_SET_CHANGE_HOOK, complain);
  const auto write = gui.Utilities().WriteValue;
  gui.Utilities().WriteValue = [](uint32_t, size_t, size_t, const void*) { return EFI_DEVICE_ERROR; };
  gui.Click(u"Eco");
  gui.Click(u"Turbo");
  EXPECT_EQ(gui.Find(GUI_WND_OPTION_POPUP), nullptr);

  // The value is read once more before it is written; that may fail as well.
  gui.Utilities().WriteValue = write;
  gui.Click(u"Eco");
  const auto read = gui.Utilities().ReadValue;
  gui.Utilities().ReadValue = [](uint32_t, size_t, size_t, void*) { return EFI_DEVICE_ERROR; };
  gui.Click(u"Turbo");
  EXPECT_EQ(gui.Find(GUI_WND_OPTION_POPUP), nullptr);
  gui.Utilities().ReadValue = read;
  EXPECT_EQ(gui.Stored(kMode), 1);

  gui.Control(u"Power Limit").Numeric.Step = 0;
  gui.Click(u"35");
  EXPECT_EQ(gui.Find(GUI_WND_OPTION_POPUP), nullptr);
}

std::vector<std::pair<uint64_t, uint64_t>> gReports;

TEST(PopupList, ScrollsReportsClicksAndLeavesNoTrace) {
  GuiDesktop gui;
  gui.Move(Point{10, 10});
  const auto before = gui.Frame().Pixels;
  const GUI_POPUP_LIST_OWNER owner = [](GUI_MESSAGE* report, uint64_t) -> uint64_t {
    gReports.emplace_back(report->Id, report->P1);
    return 0;
  };
  EXPECT_EQ(gui.Send(nullptr, GUI_CMD_POPUP_LIST_OPEN, 0, 10), EFI_SUCCESS);
  EXPECT_EQ(gui.Send(nullptr, GUI_CMD_POPUP_LIST_OPEN, 0, 10), EFI_ALREADY_STARTED);
  gui.Send(nullptr, GUI_CMD_POPUP_LIST_LAYOUT, 20, 10, 30);
  gui.Send(nullptr, GUI_CMD_POPUP_LIST_SET_OWNER, owner);
  gui.Send(nullptr, GUI_CMD_POPUP_LIST_SET_ROW, 3, u"Fourth");
  EXPECT_EQ(gui.Send(nullptr, GUI_CMD_POPUP_LIST_SET_ROW, 64, u"Too far"), GUI_STATUS_OUT_OF_RANGE);
  EXPECT_FALSE(gui.Find(GUI_WND_OPTION_LIST_SCROLL_BAR)->Has(GUI_FLAG_VISIBLE));
  gui.Send(nullptr, GUI_CMD_POPUP_LIST_SET_SCROLL, -1);
  EXPECT_FALSE(gui.Find(GUI_WND_OPTION_LIST_SCROLL_BAR)->Has(GUI_FLAG_VISIBLE));
  gui.Send(nullptr, GUI_CMD_POPUP_LIST_SET_SCROLL, 29);
  EXPECT_TRUE(gui.Find(GUI_WND_OPTION_LIST_SCROLL_BAR)->Has(GUI_FLAG_VISIBLE));
  gui.Settle();

  gui.Click(u"Fourth");
  EXPECT_EQ(gReports, (decltype(gReports){{GUI_CMD_POPUP_LIST_SELECT, 3}}));
  // Keys, the wheel and a double click go to the engine as keys, after the presses of the double click.
  gReports.clear();
  gui.Press(Key::Down);
  gui.Scroll(-1);
  gui.DoubleClick(u"Fourth");
  EXPECT_EQ(gReports, (decltype(gReports){{GUI_MSG_KEY, GUI_KEY_DOWN},
                                          {GUI_MSG_KEY, GUI_KEY_UP},
                                          {GUI_CMD_POPUP_LIST_SELECT, 3},
                                          {GUI_CMD_POPUP_LIST_SELECT, 3},
                                          {GUI_MSG_KEY, GUI_KEY_ENTER}}));
  gui.Wait(200ms);
  gui.Send(nullptr, GUI_MSG_ENGINE_SWITCH_MODE, true);
  EXPECT_FALSE(gui.Special(GUI_SPECIAL_ADVANCED_SCREEN)->Has(GUI_FLAG_VISIBLE));

  gui.Send(nullptr, GUI_CMD_POPUP_LIST_CLOSE);
  gui.Move(Point{10, 10});
  EXPECT_TRUE(gui.Frame().Pixels == before);
}

// The engine may ask for more rows than the popup keeps texts for; those it paints empty.
TEST(PopupList, RowsPastItsTablesStayEmpty) {
  GuiDesktop gui;
  gui.Send(nullptr, GUI_CMD_POPUP_LIST_OPEN, 0, 70);
  gui.Send(nullptr, GUI_CMD_POPUP_LIST_LAYOUT, 20, 10, 100);
  gui.Send(nullptr, GUI_CMD_POPUP_LIST_SET_ROW, 3, u"Fourth");
  gui.Send(nullptr, GUI_CMD_POPUP_LIST_SELECT, 66);
  gui.Settle();
  EXPECT_TRUE(Shows(gui, u"Fourth"));
  gui.Send(nullptr, GUI_CMD_POPUP_LIST_CLOSE);
  EXPECT_EQ(gui.Find(GUI_WND_OPTION_LIST_POPUP), nullptr);
}

TEST(HintPopup, ShowsTitleAndBodyBesideThePointerUntilItLeaves) {
  GuiDesktop gui;
  const auto hinted = [&](int32_t x, const char16_t* hint) {
    gui.Send(gui->WndCreate(x, gui.Parent(), x, 500, 100, 100, nullptr, GUI_FLAG_VISIBLE, GUI_CLASS_DEFAULT, nullptr),
             GUI_MSG_SET_HINT, hint);
  };
  const std::u16string unbroken(800, u'W');
  hinted(200, u"Fan\nSets the curve");
  hinted(1800, unbroken.c_str());
  gui.Move(Point{10, 10});
  const auto before = gui.Frame().Pixels;

  gui.Move(Point{250, 550});
  EXPECT_EQ(gui.FindText(u"Fan").value_or(host::ScreenText{}).Text, u"Fan");
  EXPECT_TRUE(Shows(gui, u"Sets the curve"));
  EXPECT_TRUE(gui.LooksLike("hint_popup", FormsDesktop::AreaOf(gui.Find(GUI_WND_HINT_POPUP))));

  gui.Move(Point{1850, 550});
  EXPECT_LT(gui.Find(GUI_WND_HINT_POPUP)->Rect.Right, 1850);
  gui.Move(Point{10, 10});
  EXPECT_TRUE(gui.Frame().Pixels == before);
}

TEST(Popups, LookAsTheyShould) {
  const std::pair<std::string, GuiOptions> variants[] = {{"", {}},
                                                         {"_small", {.Screen = {1024, 768}}},
                                                         {"_flat", {.Theme = 25}},
                                                         {"_flat_small", {.Theme = 25, .Screen = {1024, 768}}},
                                                         {"_classic", {.Theme = 14}},
                                                         {"_classic_small", {.Theme = 14, .Screen = {1024, 768}}}};
  for (const auto& [suffix, options] : variants) {
    FormsDesktop gui(kSet, options);
    const auto check = [&](const std::string& name, uint32_t window) {
      gui.Move(Point{5, 5});
      EXPECT_TRUE(gui.LooksLike(name + suffix, gui.AreaOf(gui.Find(window))));
      gui.Press(Key::Escape);
    };
    GUI_WINDOW* list = gui.ListQuestions(2);
    gui.Click(u"35");
    check("option_popup_number", GUI_WND_OPTION_POPUP);
    gui.Click(u"Eco");
    check("option_popup_choice", GUI_WND_OPTION_POPUP);
    gui->WndDestroy(list);

    gui.Call([&] { gui.Hooks().OptionPopupHook(&gui.Control(u"Mode")); });
    check("popup_list_choice", GUI_WND_OPTION_LIST_POPUP);
    gui.Call([&] { gui.Hooks().OptionPopupHook(&gui.Control(u"Clock")); });
    check("popup_list_number", GUI_WND_OPTION_LIST_POPUP);
  }
}

}  // namespace
