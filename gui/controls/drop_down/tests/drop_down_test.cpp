#include "gui/controls/drop_down/drop_down.h"

#include "gui/controls/dialogs/tests/modal_call.h"
#include "gui/controls/list/list_box.h"

namespace {

constexpr uint32_t kId = 9;

class DropDown : public testing::Test {
 protected:
  DropDown() {
    for (char16_t letter = u'A'; letter < u'A' + 20; ++letter) names_.push_back(std::u16string(u"Item ") + letter);
    for (const std::u16string& name : names_) items_.emplace_back(name.c_str());
  }

  GUI_WINDOW* Create(int32_t count, int32_t selected, bool editable = false) {
    GUI_WINDOW* list =
        gui_->CtlCreateDropDown(kId, gui_.Parent(), 100, 200, 300, 0, items_.data(), count, selected, editable);
    gui_->WndSetFocus(list);
    gui_.Settle();
    gui_.ForgetReceived();
    return list;
  }

  bool IsOpen() const { return gui_.Find(GUI_WND_DROP_DOWN_POPUP) != nullptr; }

  std::u16string FieldText() {
    char16_t text[32] = {};
    gui_.Send(gui_.Find(GUI_WND_DROP_DOWN_FIELD), GUI_MSG_GET_TEXT, text, 32);
    return text;
  }

  GuiDesktop gui_{{.Screen = {1024, 768}}};
  std::vector<std::u16string> names_;
  std::vector<TextRef> items_;
};

TEST_F(DropDown, OpensOnSpaceAndReportsTheChoice) {
  Create(20, 3);
  EXPECT_EQ(FieldText(), u"Item D");
  gui_.Press(Key::Space);
  ASSERT_TRUE(IsOpen());
  gui_.Press(Key::Down);
  gui_.Press(Key::Enter);

  EXPECT_FALSE(IsOpen());
  EXPECT_TRUE(Shows(gui_, u"Item E"));
  const auto choices = gui_.Received(GUI_MSG_LIST_SELECTION_NOTICE);
  ASSERT_EQ(choices.size(), 1);
  EXPECT_EQ(std::pair(choices[0].P1.U32(), choices[0].P2.Int()), std::pair(kId, 4));
  EXPECT_EQ(gui_.Received(GUI_MSG_NOTIFY_DROPDOWN).size(), 2);
  EXPECT_EQ(gui_->WndGetFocus(), gui_.Find(GUI_WND_DROP_DOWN_FIELD));
}

TEST_F(DropDown, WorksByPointerAndTakesItsPopupWithIt) {
  GUI_WINDOW* list = Create(5, 0);
  gui_.Click(CentreOf(gui_, GUI_WND_DROP_DOWN_ARROW));
  gui_.Click(u"Item C");
  EXPECT_EQ(FieldText(), u"Item C");

  gui_.Click(u"Item C");
  ASSERT_TRUE(IsOpen());
  gui_.Click(Point{900, 700});
  EXPECT_FALSE(IsOpen());

  gui_.Click(u"Item C");
  ASSERT_TRUE(IsOpen());
  gui_->WndDestroy(list);
  EXPECT_FALSE(IsOpen());
}

TEST_F(DropDown, PageKeysStepAroundTheEnds) {
  Create(3, 2);
  gui_.Press(Key::PageDown);
  EXPECT_EQ(FieldText(), u"Item A");
  gui_.Press(Key::PageUp);
  EXPECT_EQ(FieldText(), u"Item C");
}

TEST_F(DropDown, NeverOpensWithoutItems) {
  Create(0, -1, /*editable=*/true);
  gui_.Press(Key::Down);
  gui_.Press(Key::PageDown);
  gui_.Click(CentreOf(gui_, GUI_WND_DROP_DOWN_ARROW));
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(gui_.Find(GUI_WND_DROP_DOWN_ARROW)->Value, 0U);
}

TEST_F(DropDown, AnEditableOneSearchesThroughItsOwnerAndForwardsEnter) {
  gui_.OnMessage([](GUI_MESSAGE& message) -> GUI_RESULT {
    if (message.Id != GUI_MSG_OWNER_FIND_TEXT || message.P2.As<const char16_t*>() != std::u16string(u"k")) {
      return GUI_RESULT_PASS_TO_BASE;
    }
    message.Out = GUI_WORD(10).As<GUI_WINDOW*>();
    return message.Answer();
  });
  gui_.Send(Create(20, -1, /*editable=*/true), GUI_MSG_DROPDOWN_FORWARD_KEYS, true);
  gui_.Press(Key::Down);
  gui_.Type(u"k");
  EXPECT_TRUE(Shows(gui_, u"Item K"));
  gui_.Press(Key::Enter);
  EXPECT_FALSE(IsOpen());
  EXPECT_EQ(gui_.Received(GUI_MSG_NOTIFY_ENTER).size(), 1);
}

// A choice wider than the field takes what it lacks from the arrow, and a short one gives it back.
TEST_F(DropDown, AWideChoiceTakesRoomFromTheArrow) {
  const TextRef items[] = {u"S", u"A wide choice"};
  const auto arrowWidth = [&] { return gui_.Find(GUI_WND_DROP_DOWN_ARROW)->Width(); };
  GUI_WINDOW* wide = gui_->CtlCreateDropDown(kId, gui_.Parent(), 100, 200, 400, 0, items, 2, 1, false);
  gui_.Settle();
  const int usual = arrowWidth();
  const int text = gui_.FindText(u"A wide choice")->Letters.Right - AreaOf(gui_, wide).Left;
  gui_->WndDestroy(wide);

  // Short of the usual arrow by a little.
  GUI_WINDOW* list =
      gui_->CtlCreateDropDown(kId, gui_.Parent(), 100, 200, text + usual - usual / 4, 0, items, 2, 1, false);
  gui_.Settle();
  EXPECT_TRUE(gui_.TextsFit());
  EXPECT_LT(arrowWidth(), usual);
  EXPECT_EQ(gui_.Find(GUI_WND_DROP_DOWN_FIELD)->Width() + arrowWidth(), list->Width());

  gui_.Send(list, GUI_MSG_LIST_SET_SELECTION, 0);
  gui_.Settle();
  EXPECT_EQ(arrowWidth(), usual);
}

TEST_F(DropDown, ALabeledOneFitsItsItemsAndReportsItsValue) {
  GUI_WINDOW* labeled =
      gui_->CtlCreateLabeledDropDown(kId, gui_.Parent(), u"Caption", 100, 200, 400, 1, items_.data(), 3, 0);
  gui_.Settle();
  EXPECT_TRUE(Shows(gui_, u"Caption"));
  EXPECT_LE(gui_.FindText(u"Item A")->Area.Right, AreaOf(gui_, gui_.Find(GUI_WND_DROP_DOWN_ARROW)).Left);
  gui_.Click(u"Item A");
  gui_.Click(u"Item B");
  EXPECT_EQ(gui_.Send(labeled, GUI_MSG_LIST_GET_SELECTION), 1U);
  const auto reports = gui_.Received(GUI_MSG_NOTIFY_SELECTION);
  ASSERT_EQ(reports.size(), 1);
  EXPECT_EQ(reports[0].P2, 1U);
}

// At 800 x 600 the arrow is narrower than its chevron: the chevron is drawn smaller, whole and in its shape, clear of
// the line that parts it from the field.
TEST(DropDownArrow, ShowsItsWholeChevronOnASmallScreen) {
  GuiDesktop gui({.Screen = {800, 600}});
  const TextRef items[] = {u"Deaktiviert", u"Aktiviert"};
  gui->CtlCreateDropDown(kId, gui.Parent(), 100, 200, 60, 18, items, 2, 0, false);
  gui.Settle();
  const GUI_BITMAP* chevron = gui->GfxGetImage(THEME_IMAGE_DROP_DOWN_CLOSED);
  ASSERT_NE(chevron, nullptr);
  const ScreenArea own = GuiMachine::OpaquePart(*chevron);
  const ScreenArea arrow = GuiMachine::Area(gui.Find(GUI_WND_DROP_DOWN_ARROW));
  ASSERT_LT(arrow.Right - arrow.Left, chevron->Width);

  const std::optional<ScreenArea> drawn = gui.InkWithin({arrow.Left + 1, arrow.Top, arrow.Right, arrow.Bottom});
  ASSERT_TRUE(drawn);
  EXPECT_GT(drawn->Left, arrow.Left + 1);
  EXPECT_LT(drawn->Right, arrow.Right);
  const int32_t width = drawn->Right - drawn->Left;
  const int32_t height = drawn->Bottom - drawn->Top;
  EXPECT_NEAR(height, width * (own.Bottom - own.Top) / (own.Right - own.Left), 1) << width << " x " << height;
}

}  // namespace
