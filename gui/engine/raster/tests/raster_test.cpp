#include <gtest/gtest.h>

#include <random>
#include <set>
#include <span>

#include "gui/engine/raster/bitmap.h"
#include "gui/engine/raster/blit.h"
#include "gui/engine/raster/fill.h"
#include "gui/engine/raster/shapes.h"
#include "gui/engine/raster/tests/test_bitmap.h"
#include "gui/tests/bare_machine.h"
#include "record/gui_status.h"

namespace {

constexpr GUI_COLOUR kInk = TestBitmap::Ink('#');

GUI_COLOUR PlainBlend(GUI_COLOUR under, GUI_COLOUR over) {
  const uint32_t alpha = AlphaOf(over);
  if (alpha == 0 || alpha == 255) return alpha == 0 ? under : over;
  const auto mix = [alpha](uint32_t a, uint32_t b) { return (a * (255 - alpha) + b * alpha) >> 8; };
  return MakeColour(std::max<uint32_t>(alpha, AlphaOf(under)), mix(RedOf(under), RedOf(over)),
                    mix(GreenOf(under), GreenOf(over)), mix(BlueOf(under), BlueOf(over)));
}

// Rows of 23 pixels go through both the vector loop and its tail.
TEST(Blend, BlitsAndFillsGiveTheExactPixelsAtEveryAlpha) {
  std::mt19937 random(1);
  for (uint32_t alpha = 0; alpha <= 255; ++alpha) {
    TestBitmap source(23, 1);
    TestBitmap blitted(23, 1);
    TestBitmap filled(23, 1);
    std::ranges::generate(blitted.Pixels(), std::ref(random));
    std::ranges::generate(source.Pixels(), [&] { return WithAlpha(random(), alpha++ & 0xFF); });
    alpha -= 23;
    std::ranges::copy(blitted.Pixels(), filled.Pixels().begin());
    const std::vector<GUI_COLOUR> before = blitted.Pixels();

    GfxBlit(blitted, source, 0, 0, 0, 0, 0, 0, GUI_BLIT_BLEND, nullptr);
    GfxFillRect(filled, nullptr, source.At(0, 0));
    for (int32_t x = 0; x < 23; ++x) {
      ASSERT_EQ(blitted.At(x, 0), PlainBlend(before[x], source.At(x, 0))) << alpha;
      ASSERT_EQ(filled.At(x, 0), alpha == 0 ? source.At(0, 0) : PlainBlend(before[x], source.At(0, 0))) << alpha;
    }
  }
}

TEST(Blit, ModesActWhereTheSourceIsTransparent) {
  const std::pair<GUI_BLIT_MODE, GUI_COLOUR> cases[] = {
      {GUI_BLIT_COPY, 0x00123456},       {GUI_BLIT_BLEND, 0x80F08010},      {GUI_BLIT_LIGHTEN_32, 0x80FFA030},
      {GUI_BLIT_LIGHTEN_64, 0x80FFC050}, {GUI_BLIT_LIGHTEN_96, 0x80FFE070}, {GUI_BLIT_DARKEN_32, 0x80D06000},
      {GUI_BLIT_DARKEN_96, 0x80902000},  {GUI_BLIT_DARKEN_176, 0x80400000}, {GUI_BLIT_ALPHA_ONLY, 0x00F08010}};
  for (const auto& [mode, expected] : cases) {
    TestBitmap source(1, 1, 0x00123456);
    TestBitmap target(1, 1, 0x80F08010);
    EXPECT_EQ(GfxBlit(target, source, 0, 0, 0, 0, 0, 0, mode, nullptr), EFI_SUCCESS);
    EXPECT_EQ(target.At(0, 0), expected) << mode;

    if (mode < GUI_BLIT_LIGHTEN_32 || mode > GUI_BLIT_DARKEN_176) continue;
    TestBitmap area(5, 1, 0x80F08010);
    GfxAdjustBrightness(area, nullptr, mode);
    EXPECT_EQ(area.Pixels(), std::vector(5, expected)) << mode;
  }
}

TEST(Blit, IsCutToBothBitmapsAndTheClip) {
  TestBitmap source({"abc", "def"});
  TestBitmap target(6, 3);
  const GUI_RECT clip = {4, 1, 99, 99};
  EXPECT_EQ(GfxBlit(target, source, -1, -1, 0, 0, 0, 0, GUI_BLIT_COPY, nullptr), EFI_SUCCESS);
  EXPECT_EQ(GfxBlit(target, source, 0, 2, -1, 0, 3, 9, GUI_BLIT_COPY, nullptr), EFI_SUCCESS);
  EXPECT_EQ(GfxBlit(target, source, 3, 0, 0, 0, 9, 9, GUI_BLIT_COPY, &clip), EFI_SUCCESS);
  EXPECT_EQ(DrawingOf(target), (Drawing{"ef....", "....ef", ".ab..."}));

  EXPECT_EQ(GfxBlit(target, source, 0, 1, 0, 0, 0, 0, GUI_BLIT_COPY, &clip), EFI_ABORTED);
  EXPECT_EQ(GfxStretchBlit(target, source, 0, 1, 3, 2, 0, 0, 0, 0, GUI_BLIT_COPY, &clip), EFI_SUCCESS);
  EXPECT_EQ(GfxBlit(target, source, INT32_MAX, 0, INT32_MIN, 0, 0, 0, GUI_BLIT_COPY, nullptr), EFI_INVALID_PARAMETER);
  EXPECT_EQ(GfxBlit(target, source, 0, 0, 0, 0, 0, 0, GUI_BLIT_MODE{9}, nullptr), EFI_UNSUPPORTED);
}

TEST(Blit, ScrollsWithinOneBitmap) {
  TestBitmap bitmap({"a", "b", "c"});
  GfxBlit(bitmap, bitmap, 0, 1, 0, 0, 0, 0, GUI_BLIT_COPY, nullptr);
  EXPECT_EQ(DrawingOf(bitmap), (Drawing{"a", "a", "b"}));
}

TEST(Stretch, ShrinkingKeepsTheLastPixelAndLeavesNoSeamAtAClip) {
  TestBitmap source(Drawing{"0123456789"});
  TestBitmap target(5, 1);
  for (const GUI_RECT clip : {GUI_RECT{0, 0, 2, 1}, GUI_RECT{2, 0, 5, 1}}) {
    GfxStretchBlit(target, source, 0, 0, 0, 0, 0, 0, 0, 0, GUI_BLIT_COPY, &clip);
  }
  EXPECT_EQ(DrawingOf(target), Drawing{"02469"});
}

TEST(Stretch, EnlargesAndNeverReadsOutsideTheSource) {
  TestBitmap source({"ab", "cd"});
  TestBitmap target(600, 3);
  GfxStretchBlit(target, source, 0, 0, 0, 0, 0, 0, 0, 0, GUI_BLIT_COPY, nullptr);
  const std::string top = std::string(300, 'a') + std::string(300, 'b');
  EXPECT_EQ(DrawingOf(target), (Drawing{top, top, std::string(300, 'c') + std::string(300, 'd')}));

  GfxStretchBlit(target, source, 0, 0, 0, 0, 50, 50, 600, 3, GUI_BLIT_COPY, nullptr);
  EXPECT_EQ(DrawingOf(target), Drawing(3, std::string(600, 'd')));
}

TEST(Bitmap, TurnsMirrorsAndFlips) {
  const BareMachine machine;
  TestBitmap source({"abc", "def"});
  const auto result = [&](auto operation, auto... arguments) {
    ScopedBitmap bitmap;
    return IsError(operation(&bitmap, source, arguments...)) ? Drawing{} : DrawingOf(&bitmap);
  };
  EXPECT_EQ(result(GfxBitmapRotate, 90), (Drawing{"da", "eb", "fc"}));
  EXPECT_EQ(result(GfxBitmapRotate, 180), (Drawing{"fed", "cba"}));
  EXPECT_EQ(result(GfxBitmapRotate, 270), (Drawing{"cf", "be", "ad"}));
  EXPECT_EQ(result(GfxBitmapRotate, 45), Drawing{});
  EXPECT_EQ(result(GfxBitmapMirror), (Drawing{"cba", "fed"}));
  EXPECT_EQ(result(GfxBitmapFlip), (Drawing{"def", "abc"}));
}

TEST(Bitmap, ACopyKeepsTheDrawModeAndAResizeDropsIt) {
  const BareMachine machine;
  const size_t blocks = machine.Pool().Outstanding().Blocks;
  TestBitmap source(Drawing{"ab"});
  source->DrawMode = GUI_IMAGE_MODE_NINE_SLICE;
  source->HorizontalSlices = 1;

  GUI_BITMAP* copy = GfxBitmapCreate(5, 5);
  ASSERT_EQ(GfxBitmapCopy(copy, source), EFI_SUCCESS);
  EXPECT_EQ(copy->DrawMode, GUI_IMAGE_MODE_NINE_SLICE);
  EXPECT_EQ(copy->HorizontalSlices, 0U);
  ASSERT_EQ(GfxBitmapResize(copy, 4, 1), EFI_SUCCESS);
  EXPECT_EQ(DrawingOf(copy), Drawing{"aabb"});
  EXPECT_EQ(copy->DrawMode, GUI_IMAGE_MODE_DEFAULT);
  EXPECT_EQ(GfxBitmapDestroy(copy), EFI_SUCCESS);

  machine.Pool().FailAfter(1);
  EXPECT_EQ(GfxBitmapCreate(5, 5), nullptr);
  EXPECT_EQ(machine.Pool().Outstanding().Blocks, blocks);
}

// Each pixel of a shrunk copy is what it covers, weighted by opacity: a line thinner than the step fades instead of
// vanishing, and the clear pixels beside it do not darken it.
TEST(Bitmap, AShrunkCopyAveragesWhatEachPixelCovers) {
  const BareMachine machine;
  TestBitmap source(4, 4);
  std::ranges::fill(std::span(source->Row(1), 4), GUI_COLOUR_WHITE);
  ScopedBitmap small;
  ASSERT_EQ(GfxBitmapShrink(&small, source, 2, 2), EFI_SUCCESS);
  EXPECT_EQ(small.Row(0)[0], GUI_COLOUR{0x7FFFFFFF});
  EXPECT_EQ(small.Row(0)[1], GUI_COLOUR{0x7FFFFFFF});
  EXPECT_EQ(small.Row(1)[0], GUI_COLOUR{0});
  EXPECT_EQ(GfxBitmapShrink(&small, source, 5, 2), EFI_INVALID_PARAMETER);
  EXPECT_EQ(GfxBitmapShrink(&small, source, 0, 2), EFI_INVALID_PARAMETER);
}

TEST(Gradient, RunsOverItsExtentAndSurvivesOneWithoutHeight) {
  const auto column = [](GUI_GRADIENT type, GUI_RECT extent) {
    TestBitmap bitmap(1, 4);
    GfxFillGradient(bitmap, &extent, TestBitmap::Ink('0'), TestBitmap::Ink('8'), nullptr, type);
    return DrawingOf(bitmap);
  };
  EXPECT_EQ(column(GUI_GRADIENT_VERTICAL, {0, 0, 1, 4}), (Drawing{"0", "2", "4", "6"}));
  EXPECT_EQ(column(GUI_GRADIENT_VERTICAL, {0, -4, 1, 4}), (Drawing{"4", "5", "6", "7"}));
  EXPECT_EQ(column(GUI_GRADIENT_MIRRORED, {0, 0, 1, 4}), (Drawing{"0", "4", "8", "4"}));
  EXPECT_EQ(column(GUI_GRADIENT_MIRRORED, {0, 0, 1, 1}), Drawing(4, "0"));
  EXPECT_EQ(column(GUI_GRADIENT{6}, {0, 0, 1, 4}), Drawing(4, "."));
}

TEST(Blur, AveragesOnlyPixelsInsideTheSource) {
  TestBitmap source(Drawing{"0600"});
  TestBitmap target(4, 1);
  EXPECT_EQ(GfxBoxBlur(target, source, nullptr, 1), EFI_SUCCESS);
  EXPECT_EQ(DrawingOf(target), Drawing{"3220"});
}

TEST(Line, SharesEachStepBetweenTwoPixels) {
  TestBitmap flat(12, 12);
  TestBitmap steep(12, 12);
  GfxDrawLine(flat, 10, 5, 0, 0, GUI_COLOUR_WHITE, nullptr);
  GfxDrawLine(steep, 0, 0, 5, 10, GUI_COLOUR_WHITE, nullptr);
  for (int32_t x = 0; x < 12; ++x) {
    for (int32_t y = 0; y < 12; ++y) {
      const int32_t halfPixelsAway = x <= 10 ? std::abs(2 * y - x) : 2;
      EXPECT_EQ(AlphaOf(flat.At(x, y)), halfPixelsAway == 0 ? 255 : halfPixelsAway == 1 ? 127 : 0) << x << ',' << y;
      EXPECT_EQ(steep.At(y, x), flat.At(x, y));
    }
  }
}

TEST(Line, FarOffEndsAndAnOversizedClipAreHarmless) {
  TestBitmap bitmap(3, 3);
  const GUI_RECT clip = {-99, -99, 99, 99};
  GfxDrawLine(bitmap, INT32_MIN, INT32_MIN, INT32_MAX, INT32_MAX, kInk, &clip);
  GfxDrawLine(bitmap, INT32_MAX, 2, INT32_MIN, 2, kInk, &clip);
  GfxDrawLine(bitmap, 0, 0, 0, 2, 0x00FFFFFF, &clip);
  EXPECT_EQ(DrawingOf(bitmap), (Drawing{"#..", ".#.", "###"}));
}

TEST(Shapes, EllipsesAreFilledOutlinedOrRings) {
  const auto ellipse = [](int32_t thickness) {
    TestBitmap bitmap(11, 7);
    const EFI_STATUS status = GfxDrawEllipse(bitmap, 5, 3, 5, 3, thickness, kInk, nullptr);
    return status == GUI_STATUS_DONE ? Drawing{} : DrawingOf(bitmap);
  };
  EXPECT_EQ(ellipse(0), (Drawing{"...#####...", ".#########.", "###########", "###########", "###########",
                                 ".#########.", "...#####..."}));
  EXPECT_EQ(ellipse(1), (Drawing{"...#####...", ".##.....##.", "#.........#", "#.........#", "#.........#",
                                 ".##.....##.", "...#####..."}));
  EXPECT_EQ(ellipse(2), (Drawing{"...#####...", ".#########.", "###.....###", "##.......##", "###.....###",
                                 ".#########.", "...#####..."}));
  EXPECT_EQ(ellipse(3), Drawing{});
}

TEST(Shapes, RoundedRectanglesAreFilledOrBordered) {
  TestBitmap filled(9, 7);
  TestBitmap bordered(9, 7);
  EXPECT_EQ(GfxDrawRoundedRect(filled, nullptr, 0, 3, kInk, nullptr), EFI_SUCCESS);
  EXPECT_EQ(GfxDrawRoundedRect(bordered, nullptr, 1, 3, kInk, nullptr), EFI_SUCCESS);
  EXPECT_EQ(DrawingOf(filled),
            (Drawing{"..#####..", ".#######.", "#########", "#########", "#########", ".#######.", "..#####.."}));
  EXPECT_EQ(DrawingOf(bordered),
            (Drawing{"..#####..", ".#.....#.", "#.......#", "#.......#", "#.......#", ".#.....#.", "..#####.."}));
}

TEST(Shapes, TranslucentShapesComeOutEven) {
  constexpr GUI_COLOUR kVeil = 0x80FFFFFF;
  TestBitmap bitmap(120, 40, GUI_COLOUR_BLACK);
  const GUI_RECT rounded = {42, 0, 80, 40};
  const GUI_RECT frame = {82, 0, 120, 40};
  GfxDrawEllipse(bitmap, 19, 12, 20, 20, 0, kVeil, nullptr);
  GfxDrawRoundedRect(bitmap, &rounded, 0, 12, kVeil, nullptr);
  GfxDrawFrame(bitmap, &frame, kVeil);
  EXPECT_EQ(std::set(bitmap.Pixels().begin(), bitmap.Pixels().end()), (std::set{GUI_COLOUR_BLACK, 0xFF7F7F7F}));
}

}  // namespace
