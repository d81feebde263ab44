#include "gui/engine/text/text.h"

#include <algorithm>

#include "gui/engine/image/resources.h"
#include "gui/engine/raster/tests/test_bitmap.h"
#include "gui/tests/bare_machine.h"
#include "gui/tests/gui_fixture.h"
#include "gui_string_ids.h"
#include "platform/host/unicode.h"
#include "record/gui_status.h"
#include "record/image_resource.h"

namespace {

// A base font of solid blocks with a one-pixel margin on the right, and a heading font whose "A" is half-covered.
class BlockFont : public testing::Test {
 protected:
  struct Glyph {
    char16_t Code;
    int16_t Advance;
    uint8_t Coverage;
  };

  BlockFont() {
    AddFont(0, 24, {{u'!', 5, 255}, {u'A', 10, 255}, {u'B', 13, 128}, {u'저', 20, 255}, {u'。', 10, 255}});
    AddFont(1, 48, {{u'A', 20, 112}});
    EXPECT_EQ(GfxLoadImageRecords(file_, true), EFI_SUCCESS);
  }
  ~BlockFont() override { GfxUnloadImageResources(); }

  void AddFont(uint8_t slot, uint16_t cell, std::initializer_list<Glyph> glyphs) {
    const auto append = [this](ByteView bytes) { file_.insert(file_.end(), bytes.begin(), bytes.end()); };
    const auto length = static_cast<uint32_t>(sizeof(FONT_PACKAGE) + glyphs.size() * FontRecordSize(cell));
    append(BytesOf(IMAGE_RESOURCE_RECORD{IMAGE_RESOURCE_TAG, slot, IMAGE_KIND_FONT, length}));
    append(BytesOf(FONT_PACKAGE{.Signature = FONT_SIGNATURE,
                                .CellSize = cell,
                                .Mode = FONT_MODE_PRINTABLE,
                                .GlyphCount = static_cast<uint16_t>(glyphs.size())}));
    for (const Glyph& glyph : glyphs) {
      append(BytesOf(FONT_GLYPH{glyph.Code, glyph.Advance}));
      for (int32_t i = 0; i < cell * cell; ++i) file_.push_back(i % cell < glyph.Advance - 1 ? glyph.Coverage : 0);
    }
  }

  static GUI_TEXT_STYLE Style(int32_t size, GUI_COLOUR colour = GUI_COLOUR_WHITE) {
    GUI_TEXT_STYLE style;
    EXPECT_EQ(GfxSelectFont(0, size, colour, &style), EFI_SUCCESS);
    return style;
  }

  // What the text leaves at a point of a bitmap filled with `ground`.
  static GUI_COLOUR PixelOf(const char16_t* text, const GUI_TEXT_STYLE& style, GUI_POINT at, GUI_COLOUR ground = 0) {
    TestBitmap bitmap(64, 64, ground);
    GfxDrawText(bitmap, 0, 0, text, &style, nullptr);
    return bitmap.At(at.X, at.Y);
  }

  BareMachine machine_;
  std::vector<uint8_t> file_;
};

TEST_F(BlockFont, MeasuresLinesBlanksAndMissingCharacters) {
  GUI_TEXT_STYLE style = Style(24);
  const std::pair<const char16_t*, GUI_SIZE> cases[] = {
      {u"", {0, 0}}, {u"A B", {28, 24}}, {u"A\r\nB", {13, 48}}, {u"A\n", {10, 24}}, {u"A?\t저", {30, 24}}};
  for (const auto& [text, size] : cases) EXPECT_EQ(TextSize(text, &style), size);
  style.LineGap = 3;
  EXPECT_EQ(TextSize(u"A\nA", &style).Height, 51);
  style = Style(120);
  EXPECT_EQ(TextSize(u"B", &style), (GUI_SIZE{52, 96}));
}

TEST_F(BlockFont, AStyleOutlivesAChangeToANarrowScreenAndTheLossOfTheFonts) {
  const GUI_TEXT_STYLE style = Style(24);
  ASSERT_EQ(GfxLoadImageRecords(file_, false), EFI_SUCCESS);
  EXPECT_EQ(TextSize(u"B", &style), (GUI_SIZE{10, 24}));

  file_[sizeof(IMAGE_RESOURCE_RECORD) + offsetof(FONT_PACKAGE, GlyphCount)] = 200;
  ASSERT_EQ(GfxLoadImageRecords(file_, true), EFI_SUCCESS);
  EXPECT_EQ(TextSize(u"B", &style), GUI_SIZE{});
  EXPECT_EQ(PixelOf(u"A", style, {1, 1}), 0U);
}

TEST_F(BlockFont, CoverageBlendsAndBecomesAlphaOnATransparentGround) {
  EXPECT_EQ(PixelOf(u"A", Style(24, 0x40102030), {8, 23}), 0x40102030U);
  EXPECT_EQ(PixelOf(u"A", Style(24), {9, 0}), 0U);
  EXPECT_EQ(PixelOf(u"B", Style(24), {0, 0}), 0x807F7F7FU);
  EXPECT_EQ(PixelOf(u"B", Style(24), {0, 0}, GUI_COLOUR_BLACK), 0xFF7F7F7FU);
  EXPECT_EQ(PixelOf(u"A", Style(24, 0), {0, 0}, GUI_COLOUR_BLACK), GUI_COLOUR_BLACK);
}

TEST_F(BlockFont, HeadingsComeFromTheSecondFontWhateverWasDrawnBefore) {
  EXPECT_EQ(AlphaOf(PixelOf(u"A", Style(31), {3, 3})), 255);
  EXPECT_EQ(AlphaOf(PixelOf(u"A", Style(32), {3, 3})), 128) << "lifted by an eighth";
  EXPECT_EQ(AlphaOf(PixelOf(u"A", Style(48), {3, 3})), 112) << "used as it is";
  EXPECT_EQ(AlphaOf(PixelOf(u"저", Style(48), {3, 3})), 255);
}

TEST_F(BlockFont, AScaledGlyphKeepsItsMarginWhenItsAdvanceIsRoundedDown) {
  // 10 * 19 / 24 is 7.9.
  EXPECT_LT(AlphaOf(PixelOf(u"A", Style(19), {6, 3})), 200);
}

TEST_F(BlockFont, AFillShowsThroughTheLetters) {
  TestBitmap fill(Drawing{"lr"});
  GUI_TEXT_STYLE style = Style(24);
  style.Fill = fill;
  TestBitmap bitmap(22, 1);
  GfxDrawText(bitmap, 1, 0, u"AA", &style, nullptr);
  EXPECT_EQ(DrawingOf(bitmap), Drawing{".lllllllll.rrrrrrrrr.."});
}

TEST_F(BlockFont, WrapsAtBlanksThenInsideWordsAndNeverOutgrowsTheBuffer) {
  const GUI_TEXT_STYLE style = Style(24);
  const auto wrapped = [&](const std::u16string& text, int32_t width, size_t capacity = 32) {
    std::vector<char16_t> buffer(capacity);
    std::ranges::copy(text, buffer.begin());
    UtilWrapText(buffer.data(), capacity, width, &style);
    return std::u16string(buffer.data());
  };
  EXPECT_EQ(wrapped(u"AA A", 36), u"AA A");
  EXPECT_EQ(wrapped(u"AA A", 35), u"AA\nA");
  EXPECT_EQ(wrapped(u"A A\nAAAAA A", 40), u"A A\nAAA\nAA A");
  EXPECT_EQ(wrapped(u"AAA", 1), u"A\nA\nA");
  EXPECT_EQ(wrapped(u"AAA", 1, 4), u"A\nA");
  // Closing punctuation takes the character before it onto the next line.
  EXPECT_EQ(wrapped(u"AAA。", 35), u"AA\nA。");
  EXPECT_EQ(wrapped(u"A。", 1), u"A\n。");
}

TEST(Text, EveryScriptIsInkedWithinItsBoxAndIsNarrowerOnASmallScreen) {
  const std::u16string text = u"Save → Сохранить 保存 저장";
  std::map<int32_t, int32_t> wideWidths;
  for (const host::Resolution screen : {host::Resolution{1920, 1080}, host::Resolution{1024, 768}}) {
    GuiDesktop gui({.Screen = screen});
    for (const int32_t size : {18, 24, 48}) {
      GUI_TEXT_STYLE style;
      ASSERT_EQ(gui->GfxSelectFont(0, size, GUI_COLOUR_WHITE, &style), EFI_SUCCESS);
      const auto widthOf = [&](size_t length) {
        GUI_SIZE measured;
        gui->GfxMeasureText(text.substr(0, length).c_str(), &style, &measured);
        return measured.Width;
      };
      TestBitmap bitmap(800, 60);
      GUI_PAINT_CONTEXT context = {
          .Window = gui.Desktop(), .Target = bitmap, .TextStyle = style, .Clip = bitmap->Bounds()};
      gui->WndDrawText(&context, 0, 0, text.c_str());
      const auto inkIn = [&](GUI_RECT box) {
        int32_t ink = 0;
        for (int32_t y = box.Top; y < box.Bottom; ++y) {
          for (int32_t x = box.Left; x < box.Right; ++x) ink += AlphaOf(bitmap.At(x, y));
        }
        return ink;
      };

      for (size_t i = 0; i < text.size(); ++i) {
        EXPECT_EQ(inkIn({widthOf(i), 0, widthOf(i + 1), size}) > 0, text[i] != u' ') << i << " at size " << size;
      }
      const int32_t width = widthOf(text.size());
      EXPECT_EQ(inkIn({0, 0, width, size}), inkIn(bitmap->Bounds()));
      if (!wideWidths.emplace(size, width).second) EXPECT_LT(width, wideWidths[size]);
    }
  }
}

// A stroke about a pixel thick that falls between two lines of pixels must still be read: the option search's lone
// "-" at 800 x 600 came out half grey on two rows, which the walk's text check rightly calls hidden.
TEST(Text, AThinStrokeKeepsItsContrastWhereverItFalls) {
  const struct {
    const char16_t* Text;
    host::Resolution Screen;
    int32_t Size;
  } kCases[] = {{u"-", {800, 600}, 13}, {u"一", {800, 600}, 12}, {u"|", {1024, 768}, 18}};
  for (const auto& [text, screen, size] : kCases) {
    SCOPED_TRACE(host::ToUtf8(text) + " at size " + std::to_string(size));
    GuiDesktop gui({.Screen = screen});
    gui.OnMessage([&](GUI_MESSAGE& message) -> GUI_RESULT {
      if (message.Id != GUI_MSG_PAINT) return GUI_RESULT_PASS_TO_BASE;
      GUI_PAINT_CONTEXT* context = gui->WndAcquirePaintContext(&message);
      const GUI_RECT ground = {0, 0, 100, 100};
      gui->WndFillRect(context, &ground, GUI_COLOUR_BLACK);
      gui->GfxSetTextStyle(context, 0, size, GUI_COLOUR_WHITE);
      gui->WndDrawText(context, 40, 40, text);
      return gui->WndReleasePaintContext(context);
    });
    gui->WndMarkDirty(gui.Parent());
    gui.Settle();
    ASSERT_TRUE(Shows(gui, text));
    EXPECT_TRUE(gui.TextsFit());
    const ScreenArea letters = gui.FindText(text)->Letters;
    uint32_t brightest = 0;
    for (int y = letters.Top; y < letters.Bottom; ++y) {
      for (int x = letters.Left; x < letters.Right; ++x) brightest = std::max(brightest, gui.Frame().At(x, y) & 0xFF);
    }
    EXPECT_GE(brightest, 0xC0U);
  }
}

TEST(Text, IsFetchedByIdOrPointerAndReportedWhereItIsDrawn) {
  GuiDesktop gui;
  char16_t buffer[8];
  EXPECT_GT(gui->GuiCopyString(u"ABCDEFGH", buffer, 8), 0);
  EXPECT_EQ(std::u16string_view(buffer), u"ABCDEF");

  gui.OnMessage([&](GUI_MESSAGE& message) -> GUI_RESULT {
    if (message.Id != GUI_MSG_PAINT) return GUI_RESULT_PASS_TO_BASE;
    GUI_PAINT_CONTEXT* context = gui->WndAcquirePaintContext(&message);
    const GUI_RECT offScreen = {-50, 0, 0, 50};
    gui->GfxSetTextStyle(context, 0, 30, GUI_COLOUR_WHITE);
    EXPECT_EQ(gui->WndDrawTextById(context, 300, 200, STR_ENABLED), EFI_SUCCESS);
    EXPECT_EQ(gui->WndDrawTextById(context, 0, 0, nullptr), EFI_NOT_FOUND);
    EXPECT_EQ(gui->WndDrawTextClipped(context, 0, 0, u"Hidden", &offScreen), GUI_STATUS_OUT_OF_RANGE);
    return gui->WndReleasePaintContext(context);
  });
  gui->WndMarkDirty(gui.Parent());
  gui.Settle();
  ASSERT_TRUE(Shows(gui, u"Enabled"));
  EXPECT_EQ(gui.FindText(u"Enabled")->Area.Left, 300);
  EXPECT_EQ(gui.FindText(u"Enabled")->Area.Bottom, 230);
  EXPECT_FALSE(gui.Shows(u"Hidden"));
}

}  // namespace
