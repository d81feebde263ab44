/*
 * Checks the window tree and the looks of windows: destroying, walking, reordering, changing
 * parents, and messages that must not damage a record. Siblings form a list from bottom to top,
 * with new windows entering at the front and topmost ones kept at the end. Tests compare that
 * list, or the order of deliveries, after each change. The style tests use the shared table of
 * looks both directly and through messages.
 */
#include "gui/engine/window/tests/window_test.h"

namespace {

using Tree = WindowTest;
constexpr GUI_BOX kBox = {10, 20, 100, 100};

TEST_F(Tree, DestroyingGoesFromTheLeavesUpUnlessAnyoneObjects) {
  GUI_WINDOW* dialog = Add(1, page_, kBox);
  Add(3, Add(2, dialog, kBox), kBox);
  intercept_ = [](GUI_MESSAGE& message) {
    // Only the innermost window objects, and that is enough to refuse the destruction of the whole
    // branch, with nothing gone yet.
    if (message.Id != GUI_MSG_QUERY_DESTROY || message.Target->Id != 3) return false;
    message.Result = 1;
    return true;
  };
  EXPECT_EQ(gui_->WndDestroy(dialog), GUI_STATUS_REFUSED);
  EXPECT_NE(gui_->WndFindDescendant(page_, 3), nullptr);

  intercept_ = nullptr;
  EXPECT_EQ(gui_->WndDestroy(dialog), EFI_SUCCESS);
  EXPECT_EQ(Received({GUI_MSG_DESTROY}),
            (Deliveries{{3, GUI_MSG_DESTROY}, {2, GUI_MSG_DESTROY}, {1, GUI_MSG_DESTROY}}));
  // The pointer is stale now, but the toolkit recognises this and answers with an error.
  EXPECT_EQ(gui_->WndDestroy(dialog), GUI_STATUS_NO_OBJECT);
  EXPECT_EQ(Send(dialog, kPing).Raw, EFI_ACCESS_DENIED);
}

TEST_F(Tree, AWalkReachesEveryoneOnceWhileWindowsLeaveOrRise) {
  // Added in reverse, so the list reads 1, 2, 3, 4.
  for (const uint32_t id : {4, 3, 2, 1}) Add(id, page_, kBox);
  intercept_ = [this](GUI_MESSAGE& message) {
    if (message.Id != kPing) return false;
    (message.Target->Id == 2 ? gui_->WndDestroy : gui_->WndBringToTop)(message.Target);
    return true;
  };
  GUI_MESSAGE ping = {};
  ping.Target = page_;
  ping.Id = kPing;
  gui_->WndSendToSubtree(&ping, nullptr, false);
  EXPECT_EQ(Received({kPing}), (Deliveries{{1, kPing}, {2, kPing}, {3, kPing}, {4, kPing}}));
}

// As a closing page raises the page it returns to, which may be the next one that the walk was to meet.
TEST_F(Tree, AWalkPassesNobodyByWhenAWindowRaisesTheOneAboveIt) {
  for (const uint32_t id : {5, 4, 3, 2, 1}) Add(id, page_, kBox);
  intercept_ = [this](GUI_MESSAGE& message) {
    if (message.Id != kPing) return false;
    const uint32_t id = message.Target->Id;
    // The list 1 2 3 4 5 becomes 1 3 4 5 2 when 1 raises 2, then 1 3 5 2 4 when 3 raises 4. The
    // walk still has to meet 2 and 4 at their new places.
    if (id == 1 || id == 3) gui_->WndBringToTop(gui_->WndFindChild(page_, id + 1));
    return true;
  };
  GUI_MESSAGE ping = {};
  ping.Target = page_;
  ping.Id = kPing;
  gui_->WndSendToSubtree(&ping, nullptr, false);
  EXPECT_EQ(Received({kPing}), (Deliveries{{1, kPing}, {3, kPing}, {5, kPing}, {2, kPing}, {4, kPing}}));
  EXPECT_EQ(ChildIds(page_), (Ids{1, 3, 5, 2, 4}));
}

TEST_F(Tree, WindowsChangePlacesAmongSiblingsAndParents) {
  GUI_WINDOW* first = Add(1, page_, kBox);
  GUI_WINDOW* second = Add(2, page_, {300, 300, 50, 50});
  Add(3, page_, kBox, GUI_FLAG_TOPMOST);
  EXPECT_EQ(ChildIds(page_), (Ids{2, 1, 3}));
  // -1 moves the window to the top, yet it stays below the topmost window 3.
  gui_->WndSetPlacement(second, -1, nullptr, nullptr);
  EXPECT_EQ(ChildIds(page_), (Ids{1, 2, 3}));
  // Given a window, the call places first directly above it. The 1 further down means the bottom.
  gui_->WndSetPlacement(first, second, nullptr, nullptr);
  EXPECT_EQ(ChildIds(page_), (Ids{2, 1, 3}));
  gui_->WndSetPlacement(first, 1, nullptr, nullptr);
  EXPECT_EQ(ChildIds(page_), (Ids{1, 2, 3}));

  EXPECT_EQ(gui_->WndSetParent(second, first), EFI_SUCCESS);
  EXPECT_EQ(ChildIds(page_), (Ids{1, 3}));
  // The window keeps its place on the screen, so its position in the new parent is 300 - 10 and
  // 300 - 20.
  EXPECT_EQ(second->Rect, GUI_RECT::At(290, 280, 50, 50));
  // Second is a child of first by now, so this would close a loop.
  EXPECT_EQ(gui_->WndSetParent(first, second), EFI_INVALID_PARAMETER);

  // The value 1 in place of a parent stands for the desktop, which is also the parent of the page.
  GUI_WINDOW* onDesktop = Add(4, GUI_WORD(1).As<GUI_WINDOW*>(), kBox);
  EXPECT_EQ(onDesktop->Parent, page_->Parent);
}

TEST_F(Tree, AChangedValueReachesTheParentOnce) {
  GUI_WINDOW* window = Add(1, page_, kBox);
  gui_->WndSetValue(window, 5);
  // Sets the same value again, which must not cause a second notification.
  gui_->WndSetValue(window, 5);
  machine_->Settle();
  ASSERT_EQ(Received({GUI_MSG_NOTIFY_SELECTION}), (Deliveries{{page_->Id, GUI_MSG_NOTIFY_SELECTION}}));
  EXPECT_EQ(Last(GUI_MSG_NOTIFY_SELECTION)->P2.Int(), 5);
}

TEST_F(Tree, MessagesCannotCorruptTheRecord) {
  GUI_WINDOW* window = Add(1, page_, kBox, GUI_FLAG_VISIBLE | GUI_FLAG_CARET | GUI_FLAG_DISABLED);
  EXPECT_FALSE(window->Has(GUI_FLAG_DISABLED));
  Send(window, GUI_MSG_SET_FLAGS, 0xFFFFFFFF, false);
  // A message may clear neither the mark that the record is in use nor the caret flag.
  EXPECT_EQ(window->Flags, GUI_FLAG_IN_USE | GUI_FLAG_CARET);
  // A height of 0 makes the whole request fail, so the width stays too.
  Send(window, GUI_MSG_SET_SIZE, 50, 0);
  EXPECT_EQ(window->Width(), 100);
  Send(nullptr, GUI_MSG_MOVE_TO, 5, 5);
  EXPECT_EQ(page_->Parent->Rect.Left, 0);
  EXPECT_EQ(Send(window, GUI_MSG_SET_POINTER_SHAPE, GUI_POINTER_SHAPE_COUNT).Raw, EFI_INVALID_PARAMETER);
  EXPECT_EQ(gui_->WndGetPointerShape(), GUI_POINTER_ARROW);
}

using Styles = WindowTest;

TEST_F(Styles, LooksAreSharedAndKeepTheirIndexAsTheTableGrows) {
  EXPECT_EQ(gui_->GfxInternStyle(nullptr, 0, 0), 0);
  const uint16_t first = gui_->GfxInternStyle(nullptr, kRed, 1);
  // Enough looks to make the table grow. The entry is fetched anew in each round, as growing may
  // move it.
  for (uint32_t variant = 2; variant < 1100; ++variant) {
    ASSERT_EQ(gui_->GuiGetStyleEntry(gui_->GfxInternStyle(nullptr, kRed, variant))->Variant, variant);
  }
  EXPECT_EQ(gui_->GfxInternStyle(nullptr, kRed, 1), first);
  EXPECT_EQ(gui_->GuiGetStyleEntry(60000)->Colour, 0U);
}

TEST_F(Styles, AMessageChangesOnlyWhatItNames) {
  GUI_WINDOW* window = Add(1, page_, kBox, GUI_FLAG_CONTROL);
  GUI_BITMAP image = {};
  const uint16_t textured = gui_->GfxInternStyle(&image, kRed, 9);
  // An index in the upper half sets the look whole, with bitmap, colour and variant. The plain
  // colour below replaces only the colour for the disabled state.
  Send(window, GUI_MSG_SET_STATE_TEXT_COLOR, GUI_STATE_ALL, uint64_t{textured} << 32);
  Send(window, GUI_MSG_SET_STATE_TEXT_COLOR, GUI_STATE_DISABLED, kBlue);
  const GUI_STYLE_SLOT iconOnly = {GUI_STYLE_KEEP, GUI_STYLE_KEEP, 3, GUI_STYLE_KEEP};
  gui_->WndSetStateStyle(window, GUI_STATE_ALL, &iconOnly);
  EXPECT_EQ(window->Styles[GUI_STATE_FOCUSED].Text, textured);

  gui_->WndSetFocus(window);
  gui_->WndEnable(window, false);
  // Disabled ranks above focused, so this is the disabled slot: the blue text look with its bitmap
  // and variant kept, and the icon set for all states.
  const auto* current = Send(window, GUI_MSG_GET_STATE_STYLE).As<GUI_STYLE_SLOT*>();
  EXPECT_EQ(current->Text, gui_->GfxInternStyle(&image, kBlue, 9));
  EXPECT_EQ(current->Icon, 3);
}

}  // namespace
