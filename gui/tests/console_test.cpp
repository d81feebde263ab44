#include "gui/tests/running_setup.h"
#include "protocol/cursor_service.h"
#include "uefi/text_output.h"

namespace {

void WriteAt(GuiDesktop& gui, size_t column, size_t row, std::initializer_list<const char16_t*> lines) {
  gui.Call([&] {
    for (const char16_t* line : lines) {
      gST->ConOut->SetCursorPosition(gST->ConOut, column, row++);
      gST->ConOut->OutputString(gST->ConOut, line);
    }
  });
  gui.Settle();
}

std::u16string ReadAllKeys(GuiDesktop& gui) {
  return gui.Call([] {
    std::u16string keys;
    for (EFI_INPUT_KEY key; gST->ConIn->ReadKeyStroke(gST->ConIn, &key) == EFI_SUCCESS;) keys += key.UnicodeChar;
    return keys;
  });
}

TEST(Console, AFramedTextBecomesAPopupThatFeedsTheReader) {
  GuiDesktop gui({.Screen = {1024, 768}});
  WriteAt(gui, 0, 0, {u"No frame here"});
  gui.Type(u"x");
  EXPECT_EQ(gui.Find(GUI_WND_CONSOLE_BOX_POPUP), nullptr);
  EXPECT_EQ(ReadAllKeys(gui), u"");

  WriteAt(gui, 40, 10, {u"╔═════════════╗", u"║  Continue?  ║", u"║ (y/n)       ║", u"╚═════════════╝"});
  const GUI_WINDOW* popup = gui.Find(GUI_WND_CONSOLE_BOX_POPUP);
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(Shows(gui, u"Continue?"));
  gui.Type(u"y");
  EXPECT_EQ(ReadAllKeys(gui), u"y");

  gui.Type(u"0123456789abcdefgh");
  EXPECT_EQ(ReadAllKeys(gui), u"0123456789abcde") << "fifteen keys wait, the rest are dropped";

  const GUI_RECT place = popup->Rect;
  WriteAt(gui, 41, 11, {u" Wait        "});
  EXPECT_TRUE(Shows(gui, u"Wait"));
  EXPECT_FALSE(gui.Shows(u"Continue?"));
  EXPECT_EQ(gui.Find(GUI_WND_CONSOLE_BOX_POPUP)->Rect, place) << "the same box keeps its window";

  gST->ConOut->ClearScreen(gST->ConOut);
  WriteAt(gui, 0, 0, {u""});
  EXPECT_EQ(gui.Find(GUI_WND_CONSOLE_BOX_POPUP), nullptr);
}

TEST(Console, TheBoxPopupLooksLikeItsReferences) {
  for (const host::Resolution screen : {host::Resolution{1920, 1080}, host::Resolution{1024, 768}}) {
    GuiDesktop gui({.Screen = screen});
    WriteAt(
        gui, 30, 8,
        {u"╔══════════════════════════════╗", u"║  Load Optimized Defaults?    ║", u"║                              ║",
         u"║  [Yes]              [No]     ║", u"╚══════════════════════════════╝"});
    ASSERT_NE(gui.Find(GUI_WND_CONSOLE_BOX_POPUP), nullptr);
    EXPECT_TRUE(gui.LooksLike("console_box_" + std::to_string(screen.Width)));
  }
}

TEST(Console, OutputStaysOnTheTextScreen) {
  GuiDesktop gui({.Screen = {1024, 768}});
  const auto cursorAfter = [](size_t column, size_t row) {
    gST->ConOut->SetCursorPosition(gST->ConOut, column, row);
    return std::pair(gST->ConOut->Mode->CursorColumn, gST->ConOut->Mode->CursorRow);
  };
  EXPECT_EQ(cursorAfter(200, 5), std::pair(0, 6));
  EXPECT_EQ(cursorAfter(10, 40), std::pair(10, 0));
  EXPECT_EQ(cursorAfter(127, 32), std::pair(0, 0));

  // A box in the very corner, and text that runs on past the last cell.
  WriteAt(gui, 123, 30, {u"┌──┐", u"│ok│", u"└──┘ and much more than fits"});
  EXPECT_TRUE(Shows(gui, u"ok"));
}

TEST(Console, OtherClientsCannotTouchScreenOrPointer) {
  GuiDesktop gui({.Screen = {}});
  gui.Move({300, 200});
  const std::vector<uint32_t> before = gui.Frame().Pixels;
  EFI_GRAPHICS_OUTPUT_PROTOCOL& graphics = SystemGraphics();

  EFI_GRAPHICS_OUTPUT_BLT_PIXEL red = {.Red = 255};
  EXPECT_EQ(graphics.Blt(&graphics, &red, EfiBltVideoFill, 0, 0, 0, 0, 500, 500, 0), EFI_SUCCESS);
  EXPECT_EQ(graphics.SetMode(&graphics, 1), EFI_SUCCESS);
  EXPECT_TRUE(IsError(graphics.SetMode(&graphics, 9)));
  gui.Settle();
  EXPECT_TRUE(gui.Frame().Pixels == before);

  uint32_t width = 0;
  gui->GuiGetScreenResolution(&width, nullptr);
  EXPECT_EQ(width, 1920);
  EXPECT_EQ(graphics.Mode->Mode, 1);
  EXPECT_EQ(graphics.Mode->Info->HorizontalResolution, 800);

  auto* cursor = FindProtocol<CURSOR_SERVICE_PROTOCOL>(gCursorServiceProtocolGuid);
  int32_t x = -1;
  int32_t y = -1;
  int32_t wheel = -1;
  cursor->GetPosition(cursor, &x, &y, &wheel);
  EXPECT_EQ(std::tuple(x, y, wheel), std::tuple(300, 200, 0)) << "they see the pointer where it is";
}

TEST(Console, OtherClientsGetTheWheelAsArrowKeysAndEachPressOnce) {
  GuiDesktop gui({.Screen = {}});
  auto* cursor = FindProtocol<CURSOR_SERVICE_PROTOCOL>(gCursorServiceProtocolGuid);
  const auto wheel = [&] {
    int32_t x = 0;
    int32_t y = 0;
    int32_t turned = 0;
    cursor->GetPosition(cursor, &x, &y, &turned);
    return turned;
  };
  const auto keys = [&] {
    return gui.Call([] {
      std::vector<uint16_t> scanCodes;
      for (EFI_INPUT_KEY key; gST->ConIn->ReadKeyStroke(gST->ConIn, &key) == EFI_SUCCESS;) {
        scanCodes.push_back(key.ScanCode);
      }
      return scanCodes;
    });
  };
  gui.Scroll(2);
  EXPECT_GT(wheel(), 0);
  EXPECT_EQ(wheel(), 0) << "a turn is told once";
  gui.Scroll(-1);
  EXPECT_LT(wheel(), 0);
  EXPECT_EQ(keys(), (std::vector<uint16_t>{SCAN_DOWN, SCAN_UP}));

  const auto button = [&] {
    uint32_t pressed = 0xFF;
    cursor->GetButtons(cursor, &pressed);
    return pressed;
  };
  gui.Click({300, 200});
  gui.Click({300, 200}, Button::Right);
  EXPECT_EQ(button(), GUI_BUTTON_SECONDARY);
  EXPECT_EQ(button(), GUI_BUTTON_PRIMARY);
  EXPECT_EQ(button(), 0U);
}

}  // namespace
