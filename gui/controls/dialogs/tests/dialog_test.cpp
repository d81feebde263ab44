/*
 * Checks how a dialog sizes itself, closes and moves the focus between its fields, and how pages
 * replace one another. The dialog tests run the modal loop inside a ModalCall, so the test can go
 * on clicking and pressing keys while the call is still waiting. Pages need no such loop: a new
 * one becomes current, and leaving it brings back the one before.
 */
#include "gui/controls/dialogs/dialog.h"

#include "gui/controls/buttons/mode_buttons.h"
#include "gui/controls/dialogs/tests/modal_call.h"

namespace {

constexpr uint32_t kDialogId = 0x100;
constexpr uint32_t kPageId = 0x200;

GUI_WINDOW* NewDialog(GuiDesktop& gui, uint32_t id = kDialogId) {
  GUI_WINDOW* dialog =
      gui->WndCreate(id, gui.Desktop(), 0, 0, 500, 300, u"Title", GUI_FLAG_VISIBLE, GUI_CLASS_DIALOG, nullptr);
  gui->CtlFitAndCenterDialog(dialog, {600, 200});
  return dialog;
}

GUI_WINDOW* NewPage(GuiDesktop& gui, uint32_t id) {
  GUI_WINDOW* page =
      gui->WndCreate(id, gui.Desktop(), 0, 0, 1, 1, u"A Page", GUI_FLAG_VISIBLE, GUI_CLASS_PAGE, nullptr);
  gui.Settle();
  return page;
}

TEST(Dialog, FitsItsContentAndHasACloseButtonInClassicThemes) {
  GuiDesktop gui({.Theme = 20});
  GUI_WINDOW* dialog = NewDialog(gui);
  // The dialog adds 220 each way to its 600 by 200 content, and (1920 - 820) / 2 = 550 centres it.
  // A content of 1 by 1 gives 487 by 243, not 221 by 221, so a minimum size applies.
  EXPECT_EQ(dialog->Rect, GUI_RECT::At(550, 330, 820, 420));
  gui->CtlFitAndCenterDialog(dialog, {1, 1});
  EXPECT_EQ(dialog->Rect, GUI_RECT::At(716, 418, 487, 243));

  const ModalCall run(gui, [&] { return gui->WndRunModal(dialog); });
  EXPECT_EQ(gui.Find(GUI_WND_DIALOG_CLOSE_BUTTON)->Rect, GUI_RECT::At(487 - 184, 70, 40, 40));
  gui.Click(CentreOf(gui, GUI_WND_DIALOG_CLOSE_BUTTON));
  EXPECT_FALSE(run.IsOpen());
}

TEST(Dialog, ACloseRequestWaitsForTheDialogOnTopWithoutStallingTheLoop) {
  GuiDesktop gui;
  GUI_WINDOW* dialog = NewDialog(gui);
  const ModalCall outer(gui, [&] { return gui->WndRunModal(dialog); });
  const ModalCall inner(gui, [&] {
    // Posted before the box opens, so the box's own loop is the first to meet this request for the
    // dialog beneath it.
    gui->WndPostMessage(dialog, GUI_MSG_CLOSE_DIALOG, 0, 0);
    return gui->CtlMessageBox(u"On top", u"", MESSAGE_BOX_OK);
  });
  EXPECT_TRUE(Shows(gui, u"On top"));
  EXPECT_TRUE(outer.IsOpen());

  gui.Click(u"Ok");
  EXPECT_EQ(inner.Answer(), MESSAGE_BOX_RESULT_OK);
  EXPECT_TRUE(gui.WaitUntil([&] { return !outer.IsOpen(); }));
}

TEST(Dialog, ArrowKeysCycleThroughSiblingsThatPassTheirKeysOn) {
  GuiDesktop gui;
  GUI_WINDOW* dialog = NewDialog(gui);
  char16_t texts[3][4] = {};
  GUI_WINDOW* fields[3];
  // The first field is the lowest, at y = 200, and the last the highest, at 120. Down from
  // fields[0] therefore wraps to fields[2].
  for (int i = 0; i < 3; ++i) fields[i] = gui->CtlCreateEditBox(i + 1, dialog, 40, 200 - 40 * i, 99, 30, texts[i], 4);
  const ModalCall run(gui, [&] { return gui->WndRunModal(dialog); });
  gui->WndSetFocus(fields[0]);

  for (const auto& [key, field] : {std::pair(Key::Down, 2), {Key::Down, 1}, {Key::Up, 2}, {Key::Up, 0}}) {
    gui.Press(key);
    EXPECT_EQ(gui->WndGetFocus(), fields[field]);
  }
  gui.Press(Key::Escape);
  EXPECT_FALSE(run.IsOpen());
}

class PageInTheme : public testing::TestWithParam<uint32_t> {};
INSTANTIATE_TEST_SUITE_P(, PageInTheme, testing::Values(14, 20, 25, 35));

TEST_P(PageInTheme, IsCurrentUntilItIsLeft) {
  GuiDesktop gui({.Theme = GetParam()});
  GUI_WINDOW* first = NewPage(gui, kPageId);
  // Noted before the second page exists, because leaving that page must return the focus to this
  // window.
  GUI_WINDOW* focus = gui->WndGetFocus();
  GUI_WINDOW* second = NewPage(gui, kPageId + 1);
  EXPECT_EQ(gui.Special(GUI_SPECIAL_CURRENT_PAGE), second);
  EXPECT_EQ(second->Rect, gui.Desktop()->Rect);
  EXPECT_FALSE(gui->WndIsVisible(first));
  gui.Send(second, GUI_MSG_REACTIVATE);

  // Of the four themes only 35 comes here.
  if (GetParam() > 30) {
    EXPECT_NE(gui->WndFindChild(second, GUI_WND_MODE_BUTTON_ADVANCED), nullptr);
    gui.Press(Key::Escape);
  } else {
    gui.Click(u"Back");
  }
  EXPECT_EQ(gui.Special(GUI_SPECIAL_CURRENT_PAGE), first);
  EXPECT_TRUE(gui->WndIsVisible(first));
  EXPECT_EQ(gui->WndGetFocus(), focus);
}

TEST(Page, AModeButtonLeadsToThatModesScreen) {
  GuiDesktop gui;
  NewPage(gui, kPageId);
  NewPage(gui, kPageId + 1);
  gui.Send(gui.Find(kPageId + 1), GUI_MSG_NOTIFY_CLICKED, GUI_WND_MODE_BUTTON_EASY);
  EXPECT_EQ(gui.Find(kPageId + 1), nullptr);
  EXPECT_EQ(gui.Special(GUI_SPECIAL_CURRENT_PAGE), gui.Special(GUI_SPECIAL_EASY_SCREEN));
}

}  // namespace
