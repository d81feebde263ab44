/*
 * Tests the controls that mainly show something, and the containers: progress bar, picture button,
 * text block, form panel and tab page. Each test sends the control messages or moves the simulated
 * pointer, then reads back pixels, rectangles, stored text or notifications. Helper controls get
 * ids other than kId, so that they stay out of the counts.
 */
#include <functional>
#include <string>

#include "gui/controls/tests/control_bench.h"

namespace {

TEST(ProgressBar, FillsInProportionAndReportsItsEnd) {
  ControlBench gui;
  GUI_WINDOW* bar = gui->CtlCreateProgressBar(kId, gui.Parent(), 100, 300, 200, 30);
  gui.Send(bar, GUI_MSG_PROGRESS_SET_COLORS, 0xFFFF0000, 0xFF0000FF, 0xFF00FF00);
  gui.Send(bar, GUI_MSG_PROGRESS_SET_VALUE, 25);
  // Out of range, so it is ignored and the bar stays at 25. A quarter of 200 pixels is 50: x = 48
  // is still filled in red, 50 is the green edge and 51 the blue rest.
  gui.Send(bar, GUI_MSG_PROGRESS_SET_VALUE, 101);
  gui.Settle();
  EXPECT_EQ(gui.Frame().At(100 + 48, 315), 0xFF0000);
  EXPECT_EQ(gui.Frame().At(100 + 50, 315), 0x00FF00);
  EXPECT_EQ(gui.Frame().At(100 + 51, 315), 0x0000FF);

  // The caption is a format for the value, in which a doubled percent sign prints one.
  gui->WndSetText(bar, u"%d%% done");
  gui.Send(bar, GUI_MSG_PROGRESS_SET_VALUE, 100);
  gui.Settle();
  EXPECT_TRUE(Shows(gui, u"100% done"));
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_DATA_CHANGED), Values{1});
}

TEST(PictureButton, IsDraggedUntilItIsLocked) {
  ControlBench gui;
  GUI_WINDOW* picture =
      gui->CtlCreatePictureButton(kId, gui.Parent(), 100, 300, 80, 80, THEME_IMAGE_DEVICE_DISK, nullptr);
  // The pointer travels by (300, 200), and so does the picture, from (100, 300) to (400, 500). A
  // drag must not count as a click as well.
  gui.Drag({110, 310}, {410, 510});
  EXPECT_EQ(picture->Rect.Origin(), (GUI_POINT{400, 500}));
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_CLICKED).size(), 0);
  gui.Send(picture, GUI_MSG_PICTURE_SET_LOCKED, true);
  // The same gesture on a locked picture moves nothing and is taken for a click.
  gui.Drag({410, 510}, {420, 520});
  EXPECT_EQ(picture->Rect.Origin(), (GUI_POINT{400, 500}));
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_CLICKED).size(), 1);
}

// A window that goes in the middle of a press or a drag must not keep the pointer.
TEST(PictureButton, NoPressOrDragOutlivesItsWindow) {
  ControlBench gui;
  // All three are made at the same place, so the one pointer path in the loop hits each of them.
  const std::function<GUI_WINDOW*()> kMakers[] = {
      [&] { return gui->CtlCreatePictureButton(1, gui.Parent(), 100, 300, 80, 80, THEME_IMAGE_DEVICE_DISK, nullptr); },
      [&] { return gui->CtlCreatePushButton(1, gui.Parent(), 100, 300, 80, 80, u"Press"); },
      [&] {
        const TextRef items[] = {u"One", u"Two", u"Three", u"Four"};
        return gui->CtlCreateListBox(1, gui.Parent(), 100, 300, 80, 80, items, 4);
      },
  };
  for (const auto& make : kMakers) {
    GUI_WINDOW* window = make();
    gui.Settle();
    gui.Move({110, 310});
    gui.ButtonDown();
    gui.Move({130, 340});
    gui->WndDestroy(window);
    gui.ButtonUp();
  }
  // If a destroyed window still held the pointer, this click would not reach the new button.
  gui.Click(gui.CentreOf(gui->CtlCreateImageButton(kId, gui.Parent(), 900, 800, 100, 40)));
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_CLICKED).size(), 1);
}

TEST(TextBlock, HoldsAThousandAndTwentyFourCharactersAndTheBreaksThatWrapThem) {
  ControlBench gui;
  const std::u16string full(1024, u'W');
  GUI_WINDOW* block = gui->CtlCreateTextBlock(kId, gui.Parent(), 100, 300, 60, 400, full.c_str());
  EXPECT_EQ(std::u16string(gui.StateOf<TEXT_BLOCK_DATA>(block).Text), full);
  gui.Send(block, GUI_MSG_BUTTON_SET_LAYOUT, GUI_ALIGN_LEFT | GUI_ALIGN_TOP, 0, true);
  // The text is cut to 1024 characters. The line breaks come on top of that number, so taking them
  // out must give back the full text.
  gui->WndSetText(block, std::u16string(2000, u'W').c_str());
  std::u16string text = gui.StateOf<TEXT_BLOCK_DATA>(block).Text;
  // std::erase returns how many it removed: more than 100 breaks means about ten letters or fewer
  // to a line.
  EXPECT_GT(std::erase(text, u'\n'), 100);
  EXPECT_EQ(text, full);
}

TEST(FormPanel, GrowsWithItsRowsAndPassesTheirClicksOn) {
  ControlBench gui;
  // Width and height are passed as 0, so the size comes from the rows: the two controls, 100 wide
  // each, make up 200 of the 212 pixels.
  GUI_WINDOW* panel = gui->CtlCreateFormPanel(1, gui.Parent(), 100, 300, 0, 0, 0, u"Fans", FORM_LAYOUT_SIDE_BY_SIDE);
  gui.Send(panel, GUI_MSG_FORM_ADD_ROW, u"One", gui->CtlCreatePushButton(2, panel, 0, 0, 100, 40, u"Off"));
  gui.Send(panel, GUI_MSG_FORM_ADD_ROW, u"Two", gui->CtlCreatePushButton(kId, panel, 0, 0, 100, 40, u"Full"));
  gui.Settle();
  EXPECT_EQ(panel->Width(), 212);
  gui.Click(u"Full");
  EXPECT_EQ(gui.Reported(GUI_MSG_NOTIFY_CLICKED).size(), 1);
}

// Two clicks on the next arrow lead from tab 0 to tab 2, the last of three. Selecting tab 3 is
// then refused, so tab 2 stays current.
TEST(TabPage, ItsArrowsWalkTheTabsAndHideAtTheEnds) {
  ControlBench gui;
  GUI_WINDOW* page =
      gui.Create(GUI_CLASS_TAB_PAGE, {0, 0, 1920, 1080}, u"Tabs", TAB_PAGE_DATA{.SideCount = 1, .TabCount = 3});
  const GUI_WINDOW* next = gui.Find(GUI_WND_TAB_NEXT);
  const GUI_WINDOW* previous = gui.Find(GUI_WND_TAB_PREV);
  EXPECT_FALSE(previous->Has(GUI_FLAG_VISIBLE));
  gui.Click(gui.CentreOf(next));
  gui.Click(gui.CentreOf(next));
  gui.Send(page, GUI_MSG_TAB_SELECT, 3);
  EXPECT_EQ(gui.Send(page, GUI_MSG_TAB_GET_CURRENT), 2);
  EXPECT_TRUE(gui.Find(GUI_WND_TAB_BASE + 2)->Has(GUI_FLAG_SELECTED));
  EXPECT_TRUE(previous->Has(GUI_FLAG_VISIBLE));
  EXPECT_FALSE(next->Has(GUI_FLAG_VISIBLE));
}

}  // namespace
