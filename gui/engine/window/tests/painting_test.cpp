/*
 * Checks the screen after windows change and the rectangles sent to the display. Invalidated areas
 * collect until the machine settles, then are merged, painted and copied out. Most tests read
 * single pixels where windows overlap, while the merging test reads the log of copies and the
 * pointer test compares whole crops.
 */
#include "gui/engine/window/tests/window_test.h"

namespace {

class Painting : public WindowTest {
 protected:
  using Rects = std::vector<GUI_RECT>;

  // Keeps the order of the log, which the merging test depends on.
  Rects Blts() {
    Rects rects;
    for (const host::BltRecord& blt : machine_->Display().BltLog()) {
      rects.push_back({blt.Area.Left, blt.Area.Top, blt.Area.Right, blt.Area.Bottom});
    }
    return rects;
  }
};

TEST_F(Painting, SiblingsAreDrawnInZOrderThroughRaisingAndDestroying) {
  // A new window goes below its ordinary siblings, so blue covers red in their overlap from 150 to
  // 200.
  Add(1, page_, {150, 150, 100, 100}, GUI_FLAG_VISIBLE, kBlue);
  GUI_WINDOW* red = Add(2, page_, {100, 100, 100, 100}, GUI_FLAG_VISIBLE, kRed);
  Add(3, page_, {120, 40, 20, 100}, GUI_FLAG_VISIBLE | GUI_FLAG_TOPMOST, kGreen);
  machine_->Settle();
  EXPECT_EQ(Pixel(175, 175), kBlue);
  EXPECT_EQ(Pixel(110, 110), kRed);

  gui_->WndBringToTop(red);
  machine_->Settle();
  EXPECT_EQ(Pixel(175, 175), kRed);
  // Raising red puts it above blue but still below the topmost green.
  EXPECT_EQ(Pixel(130, 130), kGreen);

  gui_->WndDestroy(red);
  machine_->Settle();
  EXPECT_EQ(Pixel(175, 175), kBlue);
  EXPECT_EQ(Pixel(130, 130), kGreen);
  EXPECT_EQ(Pixel(110, 110), kPageColour);
}

TEST_F(Painting, AChildIsClippedToItsAncestorsAndLeavesNothingBehind) {
  GUI_WINDOW* frame = Add(1, page_, {100, 100, 100, 100}, GUI_FLAG_VISIBLE, kBlue);
  GUI_WINDOW* child = Add(2, frame, {80, 80, 100, 100}, GUI_FLAG_VISIBLE, kRed);
  machine_->Settle();
  // The child starts at 100 + 80 = 180 and would reach 280, but the frame ends at 200.
  EXPECT_EQ(Pixel(199, 199), kRed);
  EXPECT_EQ(Pixel(200, 199), kPageColour);

  const GUI_RECT hiddenPart = {50, 50, 60, 60};
  // In page coordinates this part is 230 to 240, outside the frame, so nothing needs painting.
  EXPECT_EQ(gui_->WndInvalidate(child, &hiddenPart, false), GUI_STATUS_OUT_OF_RANGE);
  // Moves the child's left edge to 200, exactly where the frame ends, so none of it is visible any
  // more.
  Send(child, GUI_MSG_MOVE_BY, 20, 0);
  EXPECT_EQ(gui_->WndInvalidate(child, nullptr, false), GUI_STATUS_REFUSED);
  machine_->Settle();
  EXPECT_EQ(Pixel(199, 199), kBlue);

  gui_->WndShow(frame, false);
  machine_->Settle();
  EXPECT_EQ(Pixel(199, 199), kPageColour);
}

// Two rectangles become one only if the result covers no extra pixel. The crossing bars cover 1900
// pixels but would need 10000, so they stay apart. In the last case the two small squares first
// join to 40 by 20, which then fits onto the third.
TEST_F(Painting, RectanglesMergeWhereThatCostsNothingAndGoOutLargestFirst) {
  const struct {
    const char* Name;
    Rects Invalidated;
    Rects Flushed;
  } cases[] = {
      {"apart", {{0, 0, 10, 10}, {200, 200, 300, 300}}, {{200, 200, 300, 300}, {0, 0, 10, 10}}},
      {"inside", {{0, 0, 50, 50}, {10, 10, 20, 20}}, {{0, 0, 50, 50}}},
      {"sharing an edge", {{0, 0, 10, 10}, {10, 0, 30, 10}}, {{0, 0, 30, 10}}},
      {"crossing", {{0, 40, 100, 50}, {40, 0, 50, 100}}, {{0, 40, 100, 50}, {40, 0, 50, 100}}},
      {"growing into a third", {{0, 20, 40, 60}, {0, 0, 20, 20}, {20, 0, 40, 20}}, {{0, 0, 40, 60}}},
  };
  for (const auto& test : cases) {
    SettleAndForget();
    for (const GUI_RECT& rect : test.Invalidated) gui_->WndInvalidate(page_, &rect, false);
    machine_->Settle();
    EXPECT_EQ(Blts(), test.Flushed) << test.Name;
  }
}

TEST_F(Painting, NoRectangleIsLostWhenThereAreTooMany) {
  constexpr int kCount = 5000;
  // Changes the colour without invalidating, so only areas that are really repainted turn red.
  page_->Data = kRed;
  for (int i = 0; i < kCount; ++i) {
    // Dots of one pixel lie 3 apart in rows of 100, so no two of them touch.
    const GUI_RECT dot = GUI_RECT::At(i % 100 * 3, i / 100 * 3, 1, 1);
    gui_->WndInvalidate(page_, &dot, false);
  }
  machine_->Settle();
  for (int i = 0; i < kCount; ++i) ASSERT_EQ(Pixel(i % 100 * 3, i / 100 * 3), kRed) << i;
}

TEST_F(Painting, ThePointerSurvivesARepaintAndLeavesNoTrail) {
  const ScreenArea path = {200, 200, 600, 400};
  const std::vector<uint32_t> clean = machine_->Frame().Crop(path).Pixels;
  for (const int x : {300, 305, 340, 450}) machine_->Move(Point{x, 300});
  const std::vector<uint32_t> withPointer = machine_->Frame().Crop(path).Pixels;
  EXPECT_NE(withPointer, clean);

  // The edge at 455 cuts through the pointer at 450, so only part of it is painted over. The frame
  // is compared without settling first.
  const GUI_RECT halfOfIt = {400, 250, 455, 350};
  gui_->WndInvalidate(page_, &halfOfIt, true);
  EXPECT_EQ(machine_->Frame().Crop(path).Pixels, withPointer);

  machine_->Move(Point{900, 900});
  EXPECT_EQ(machine_->Frame().Crop(path).Pixels, clean);
}

}  // namespace
