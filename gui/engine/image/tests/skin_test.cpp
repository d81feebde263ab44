#include "gui/engine/image/skins.h"
#include "gui/engine/raster/draw.h"
#include "gui/engine/raster/tests/test_bitmap.h"
#include "gui/tests/gui_fixture.h"

namespace {

// A window one pixel in from the corner of a bitmap, so that client and screen coordinates differ.
Drawing Painted(GUI_SIZE size, const std::function<void(GUI_PAINT_CONTEXT*)>& paint) {
  TestBitmap target(size.Width + 1, size.Height + 1);
  GUI_WINDOW desktop = {.Rect = target->Bounds()};
  GUI_WINDOW window = {.Rect = GUI_RECT::At(1, 1, size.Width, size.Height), .Parent = &desktop};
  // In two parts, as a partial repaint would.
  for (const GUI_RECT clip : {GUI_RECT{1, 1, 4, target->Height}, GUI_RECT{4, 1, target->Width, target->Height}}) {
    GUI_PAINT_CONTEXT context = {.Window = &window, .Target = target, .Clip = clip};
    paint(&context);
  }
  Drawing rows = DrawingOf(target);
  rows.erase(rows.begin());
  for (std::string& row : rows) row.erase(0, 1);
  return rows;
}

TEST(Skin, EachDrawModeFitsTheImageItsOwnWay) {
  struct Case {
    GUI_IMAGE_MODE Mode;
    uint8_t Orientation;
    Drawing Expected;
  };
  const Case cases[] = {
      {GUI_IMAGE_MODE_STRETCH, 0, {"aabccdeef", "aabccdeef", "gghiijkkl", "mmnoopqqr"}},
      {GUI_IMAGE_MODE_HIDDEN, 0, Drawing(4, ".........")},
      {GUI_IMAGE_MODE_DEFAULT, 0, {"abcdcdcef", "abcdcdcef", "ghijijikl", "mnopopoqr"}},
      {GUI_IMAGE_MODE_DEFAULT, GUI_BITMAP_VERTICAL, {"aabccdeef", "gghiijkkl", "gghiijkkl", "mmnoopqqr"}},
      {GUI_IMAGE_MODE_NINE_SLICE, 0, {"abcdcdcef", "ghijijikl", "ghijijikl", "mnopopoqr"}},
      {GUI_IMAGE_MODE_THREE_SLICE, 0, {"abbccddef", "abbccddef", "ghhiijjkl", "mnnooppqr"}},
  };
  for (const Case& each : cases) {
    TestBitmap image({"abcdef", "ghijkl", "mnopqr"});
    image->DrawMode = each.Mode;
    image->Orientation = each.Orientation;
    image->EndSize = 1;
    const GUI_STYLE_ENTRY entry = {.Image = image};
    EXPECT_EQ(Painted({9, 4}, [&](auto* context) { GfxDrawSkin(context, &entry, nullptr); }), each.Expected)
        << int{each.Mode};
  }
}

TEST(Skin, ImagesTooSmallToSliceDrawNothing) {
  TestBitmap tiny(Drawing{"ab"});
  const GUI_BITMAP empty = {};
  const auto paint = [&](GUI_PAINT_CONTEXT* context) {
    GfxDrawImage(context, tiny, nullptr, GUI_IMAGE_MODE_NINE_SLICE);
    GfxDrawImage(context, tiny, nullptr, GUI_IMAGE_MODE_TILED_THIRDS);
    GfxDrawTiled(context, &empty, nullptr);
  };
  EXPECT_EQ(Painted({5, 1}, paint), Drawing{"....."});
}

TEST(Skin, TilesStartAtTheWindowsCorner) {
  TestBitmap image({"ab", "cd"});
  EXPECT_EQ(Painted({5, 3}, [&](auto* context) { GfxDrawTiled(context, image, nullptr); }),
            (Drawing{"ababa", "cdcdc", "ababa"}));
}

TEST(Skin, BordersAndEdgesGrowInward) {
  const GUI_STYLE_ENTRY thick = {.Colour = TestBitmap::Ink('#'), .Variant = 2};
  const GUI_RECT inner = {0, 0, 4, 3};
  EXPECT_EQ(Painted({6, 5}, [&](auto* context) { GfxDrawSkinBorder(context, &thick, nullptr); }),
            (Drawing{"######", "######", "##..##", "######", "######"}));
  EXPECT_EQ(Painted({6, 4}, [&](auto* context) { GfxDrawSkinEdge(context, &thick, &inner, GUI_EDGE_BOTTOM); }),
            (Drawing{"......", "......", "#####.", "#####."}));
}

TEST(WindowDrawing, TaperedBarsAndPartStretches) {
  EXPECT_EQ(Painted({6, 3}, [](auto* context) { WndDrawTaperedHLine(context, 5, 0, 1, TestBitmap::Ink('#'), 5); }),
            (Drawing{".####.", "######", ".####."}));
  TestBitmap image(Drawing{"abc"});
  EXPECT_EQ(
      Painted({6, 1},
              [&](auto* context) { WndStretchBitmapPart(context, image, 0, 0, 6, 1, 1, 0, 0, 0, GUI_BLIT_COPY); }),
      Drawing{"bbcc.."});
}

TEST(Skin, AComposedNineSliceKeepsItsCornersInAWindowAndAfterAPartialRepaint) {
  constexpr uint32_t kFirstPiece = 0x70000;
  constexpr uint32_t kSkin = 0x70010;
  constexpr GUI_RECT kWindow = GUI_RECT::At(100, 50, 200, 80);
  const auto colourOf = [](uint32_t cell) { return 0x101010 * (cell + 1); };
  GuiDesktop gui;
  for (uint32_t cell = 0; cell < 9; ++cell) {
    GUI_BITMAP* piece = gui->GfxGetOrCreateImage(kFirstPiece + cell);
    gui->GfxBitmapInit(piece, 7, 5);
    gui->GfxFillRect(piece, nullptr, GUI_COLOUR_BLACK | colourOf(cell));
  }
  ASSERT_EQ(gui->GfxComposeNineSlice(kSkin, kFirstPiece, false), EFI_SUCCESS);
  EXPECT_EQ(gui->GfxComposeNineSlice(kSkin, kFirstPiece, true), EFI_NOT_FOUND);

  gui.OnMessage([&](GUI_MESSAGE& message) -> GUI_RESULT {
    if (message.Id != GUI_MSG_PAINT || message.Target->Rect != kWindow) return GUI_RESULT_PASS_TO_BASE;
    GUI_PAINT_CONTEXT* context = gui->WndAcquirePaintContext(&message);
    gui->GfxDrawNineSlice(context, gui->GfxGetImage(kSkin), nullptr, GUI_BLIT_BLEND);
    return gui->WndReleasePaintContext(context);
  });
  GUI_WINDOW* window = gui->WndCreate(1, gui.Parent(), kWindow.Left, kWindow.Top, kWindow.Width(), kWindow.Height(),
                                      nullptr, GUI_FLAG_VISIBLE, gui.RecordingClass(), nullptr);
  for (const GUI_RECT dirty : {window->ClientRect(), GUI_RECT{3, 2, 61, 77}}) {
    gui->WndInvalidate(window, &dirty, false);
    gui.Settle();
    for (int32_t y = 0; y < 80; ++y) {
      for (int32_t x = 0; x < 200; ++x) {
        const uint32_t cell = 3 * (int{y >= 5} + int{y >= 75}) + int{x >= 7} + int{x >= 193};
        ASSERT_EQ(gui.Frame().At(kWindow.Left + x, kWindow.Top + y), colourOf(cell)) << x << ',' << y;
      }
    }
  }
}

}  // namespace
