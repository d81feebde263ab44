// The advanced screen around the page list: header, menu, cards and help.
#include <algorithm>
#include <vector>

#include "gui/pages/advanced/main_frame.h"
#include "gui/pages/advanced/tests/test_forms.h"
#include "gui/pages/shared/menu_selector.h"

namespace {

// Theme 35 has the menu selector and the search in the header; 25, 20 and 14 have the separate
// search button instead. The tabs have the same ids in both layouts, so the checks on them are
// shared.
TEST(MainFrame, EveryThemeHasAWorkingMenu) {
  for (const uint32_t theme : {35, 25, 20, 14}) {
    SCOPED_TRACE(theme);
    TestBoard setup({.Theme = theme});
    const bool compact = theme > 30;
    EXPECT_EQ(setup.Find(GUI_WND_ADV_MENU_SELECTOR) != nullptr, compact);
    EXPECT_EQ(setup.Find(GUI_CMD_HEADER_SEARCH) != nullptr, compact);
    EXPECT_EQ(setup.Find(GUI_WND_ADV_SEARCH) != nullptr, !compact);
    EXPECT_TRUE(Shows(setup, u"Fans [F6]"));

    setup.Click(u"Long");
    EXPECT_EQ(setup.FocusedPrompt(), u"Row 00");
    EXPECT_TRUE(setup.Find(GUI_WND_MENU_TAB + 2)->Has(GUI_FLAG_SELECTED));
    EXPECT_FALSE(setup.Find(GUI_WND_MENU_TAB + 1)->Has(GUI_FLAG_SELECTED));
    // The way back by a Back button is tried with the older themes only.
    if (compact) continue;

    setup.Press(Key::Left);
    setup.DoubleClick(u"To level two");
    setup.Click(u"Back");
    EXPECT_EQ(setup.Path(), u"Tuning");
  }
}

TEST(MainFrame, TheHeaderShowsTheLanguageAndTheTime) {
  AdvancedSetup setup;
  EXPECT_TRUE(Shows(setup, u"Saturday"));
  EXPECT_TRUE(Shows(setup, u"10:00"));
  setup.Click(u"EN");
  setup.Click(u"Deutsch");
  EXPECT_EQ(setup.FindText(u"DE").value().Text, u"DE");
  EXPECT_TRUE(Shows(setup, u"Samstag"));
}

TEST(MainFrame, TheLanguageLabelIsTheCodesLanguageOrTheChineseScript) {
  // Normally the part before the hyphen in capitals, ja-JP giving JA; for Chinese the part after
  // it, zh-cht giving CHT.
  const std::pair<const char*, const char16_t*> kCases[] = {{"ja-JP", u"JA"}, {"zh-cht", u"CHT"}, {"zh-chs", u"CHS"}};
  for (const auto& [code, label] : kCases) {
    AdvancedSetup setup({.Language = code});
    // A missing label becomes an empty text, so the check fails with the code printed and the
    // other cases still run.
    EXPECT_EQ(setup.FindText(label).value_or(host::ScreenText{}).Text, label) << code;
  }
}

TEST(MainFrame, CardsPairUpAndFollowTheirReadings) {
  // Set before the board starts, so the first drawing already has it. The bar separates the value
  // from a note that is drawn to its right.
  gVcoreReading = u"1.250 V|Auto";
  TestBoard setup;
  const auto area = [&](const char16_t* text) { return setup.FindText(text).value().Area; };
  // Family and Vcore share a line, Lonely starts in Vcore's column, and Memory lies below the
  // value 42.
  EXPECT_EQ(area(u"Family").Top, area(u"Vcore").Top);
  EXPECT_EQ(area(u"Lonely").Left, area(u"Vcore").Left);
  EXPECT_GT(area(u"Memory").Top, area(u"42").Bottom);
  EXPECT_EQ(setup.FindText(u"1.250").value().Text, u"1.250");
  EXPECT_GT(area(u"Auto").Left, area(u"1.250").Right);
  EXPECT_TRUE(Shows(setup, u"Unknown"));

  gVcoreReading = u"1.300 V";
  // Time for the card to read again. The new reading has no bar, so the old note has to disappear
  // too.
  setup.Wait(510ms);
  EXPECT_TRUE(Shows(setup, u"1.300"));
  EXPECT_FALSE(setup.Shows(u"Auto"));
}

TEST(MainFrame, HelpIsWrappedAndToldApartByItsPackage) {
  TestBoard setup;
  GUI_WINDOW* frame = setup.Special(GUI_SPECIAL_ADVANCED_SCREEN);
  const ENGINE_SERVICES& engine = *setup.Engine().Services;
  void* const handle = engine.Item<void>(ENGINE_ITEM_DYNAMIC_HII_HANDLE);
  std::u16string help;
  // 40 times 8 characters make 320, more than one line of the panel holds, so the text has to
  // wrap.
  for (int i = 0; i < 40; ++i) help += u"lengthy ";
  const uint16_t id = engine.NewString(handle, help.c_str());

  setup.Send(frame, GUI_CMD_SET_HELP_TEXT, id, handle);
  setup.Settle();
  const GUI_RECT panel = setup.Find(GUI_WND_HELP_PANEL)->Rect;
  const ScreenArea text = setup.FindText(u"lengthy").value().Area;
  EXPECT_LT(text.Right, panel.Right);
  EXPECT_GT(text.Bottom, panel.Top + 48);

  // The same id with the other package's handle names another string, so the lengthy text must go.
  // An id alone does not identify a help text.
  setup.Send(frame, GUI_CMD_SET_HELP_TEXT, id, engine.Item<void>(ENGINE_ITEM_ENGINE_HII_HANDLE));
  setup.Settle();
  EXPECT_FALSE(setup.Shows(u"lengthy"));
}

TEST(MainFrame, ServesTheJournal) {
  TestBoard setup;
  GUI_WINDOW* frame = setup.Special(GUI_SPECIAL_ADVANCED_SCREEN);
  setup.Press(u'+');
  // The next change, to Overclocking, is made while nothing is recorded.
  setup.Send(frame, GUI_CMD_JOURNAL_ENABLE, false);
  setup.Press(Key::Down);
  setup.Press(u'+');
  setup.Send(frame, GUI_CMD_JOURNAL_ENABLE, true);

  EXPECT_EQ(setup.Send(frame, GUI_CMD_JOURNAL_RENDER), EFI_INVALID_PARAMETER);
  // Undo takes back the recorded change, Speed from 1 to 0. Overclocking stays at the 0 that the
  // unrecorded press gave it.
  EXPECT_EQ(setup.Send(frame, GUI_CMD_JOURNAL_UNDO), EFI_SUCCESS);
  EXPECT_EQ(setup.Value(kSpeed), 0);
  EXPECT_EQ(setup.Value(kOverclocking), 0);
}

// Global because the callback below is a plain function pointer, and a lambda with captures does
// not convert to one.
std::vector<GUI_MESSAGE> gSeenByEngine;

TEST(MainFrame, TheEngineGetsUnknownButtonsAndMessages) {
  GuiMachine gui;
  ASSERT_EQ(gui.Call([&] {
    return gui->GuiInitialize(
        [](GUI_MESSAGE* request) {
          // Recorded first and then passed on to the engine's own callback, so the screen works as
          // it does in normal use.
          gSeenByEngine.push_back(*request);
          GuiMachine::Engine().HostCallback(request);
        },
        GUI_START_NORMAL);
  }),
            EFI_SUCCESS);
  GUI_WINDOW* frame = gui.Special(GUI_SPECIAL_ADVANCED_SCREEN);
  // The start has already sent requests through the callback; only those that follow count.
  gSeenByEngine.clear();
  gui.Send(frame, GUI_MSG_NOTIFY_CLICKED, 0x4800);
  gui.Send(frame, GUI_CMD_JOURNAL_CLEAR);
  gui.Send(frame, GUI_MSG_NOTIFY_CLICKED, 0xA100C1FF);
  gui.Send(frame, GUI_MSG_MODIFIER_KEY);
  // Two of the four arrive. 0x4800 lies below GUI_WND_ADV_BACK and the journal command is not
  // shown to the engine; 0xA100C1FF is in the range but belongs to no button of the frame.
  ASSERT_EQ(gSeenByEngine.size(), 2);
  EXPECT_EQ(gSeenByEngine[0].Id, ENGINE_REQ_BUTTON_COMMAND);
  EXPECT_EQ(gSeenByEngine[0].P1, 0xA100C1FF);
  EXPECT_EQ(gSeenByEngine[1].Id, GUI_MSG_MODIFIER_KEY);
}

// A press in the menu row beside its items is on none of them: no item takes the focus and looks chosen, and the page's
// list keeps it.
TEST(MainFrame, APressBesideTheMenuItemsLeavesTheFocusWhereItWas) {
  TestBoard setup;
  const GUI_WINDOW* focus = setup->WndGetFocus();
  ASSERT_NE(focus, nullptr);
  ASSERT_NE(setup.Find(GUI_WND_ADV_MENU_SELECTOR), nullptr);
  std::vector<bool> chosen;
  // Ends at the first id without a window, so the size of the vector is the number of tabs.
  for (uint32_t tab = 0; const GUI_WINDOW* item = setup.Find(GUI_WND_MENU_TAB + tab); ++tab)
    chosen.push_back(item->Has(GUI_FLAG_SELECTED));
  // Exactly one is chosen to begin with. This also rules out an empty vector, for which size() - 1
  // below would wrap around.
  ASSERT_EQ(std::ranges::count(chosen, true), 1);

  const ScreenArea last = GuiMachine::Area(setup.Find(GUI_WND_MENU_TAB + chosen.size() - 1));
  // 40 pixels to the right of the last item and at half its height, so inside the row but on no
  // item.
  setup.Click({last.Right + 40, (last.Top + last.Bottom) / 2});
  EXPECT_EQ(setup->WndGetFocus(), focus);
  for (uint32_t tab = 0; tab < chosen.size(); ++tab) {
    const GUI_WINDOW* item = setup.Find(GUI_WND_MENU_TAB + tab);
    EXPECT_FALSE(item->Has(GUI_FLAG_FOCUS)) << tab;
    EXPECT_EQ(item->Has(GUI_FLAG_SELECTED), chosen[tab]) << tab;
  }
}

}  // namespace
