#include "gui/tests/running_setup.h"

namespace {

using host::Resolution;

bool InAdvancedMode(const RunningSetup& setup) {
  return setup.Special(GUI_SPECIAL_CURRENT_PAGE)->Id == GUI_WND_ADVANCED_SCREEN;
}

// Answers the resolution list in the user's stead.
void ChooseResolution(RunningSetup& setup, std::u16string_view label) {
  static std::u16string_view wanted;
  wanted = label;
  setup->CtlSelectFromList = [](TextRef, const TextRef* items, int32_t count, int32_t, TextRef) {
    while (count-- > 0 && items[count].Pointer() != wanted) {
    }
    return count;
  };
  setup.Press(Key::F6, Modifier::Ctrl);
}

TEST(Desktop, TheModeIsRememberedThreeSecondsAfterTheLastSwitch) {
  RunningSetup setup({.Screen = {1024, 768}});
  setup.Enter();
  setup.Send(nullptr, GUI_MSG_ENGINE_SWITCH_MODE, true);
  setup.Send(nullptr, GUI_MSG_ENGINE_SWITCH_MODE, false);
  EXPECT_TRUE(InAdvancedMode(setup)) << "the second switch came too soon";
  setup.Wait(3100ms);
  EXPECT_EQ(StoredSettings().Flags, UI_SETTINGS_ADVANCED_MODE);

  setup.Press(Key::F2);
  EXPECT_FALSE(InAdvancedMode(setup));
  setup.Wait(2500ms);
  EXPECT_EQ(StoredSettings().Flags, UI_SETTINGS_ADVANCED_MODE);
  setup.Wait(600ms);
  EXPECT_EQ(StoredSettings().Flags, 0);
  EXPECT_EQ(StoredSettingsCrc(), Crc32(BytesOf(StoredSettings())));
}

TEST(Desktop, EasyModeBringsTheYearIntoTheCalendarsRange) {
  RunningSetup setup({.Screen = {1024, 768}});
  setup.Enter();
  for (const auto& [year, expected] : {std::pair{1997, 1998}, {2101, 2100}, {2024, 2024}}) {
    EFI_TIME time = {.Year = static_cast<uint16_t>(year), .Month = 6, .Day = 15};
    ASSERT_EQ(gRT->SetTime(&time), EFI_SUCCESS);
    setup.Send(nullptr, GUI_MSG_ENGINE_SWITCH_MODE, false);
    gRT->GetTime(&time, nullptr);
    EXPECT_EQ(time.Year, expected);
    setup.Wait(150ms);
  }
}

TEST(Desktop, AChosenResolutionIsSetAndHoldsForThisVisitOnly) {
  RunningSetup setup;
  setup.Enter();
  ChooseResolution(setup, u"800x600");
  EXPECT_EQ(setup.Shown(), (Resolution{1920, 1080})) << "too small to be offered";

  ChooseResolution(setup, u"1024x768");
  EXPECT_EQ(setup.Shown(), (Resolution{1024, 768}));
  EXPECT_EQ(setup.Desktop()->Rect, (GUI_RECT{0, 0, 1024, 768}));
  EXPECT_EQ(GuiMachine::Helper().GfxScaleX(960), 512);
  EXPECT_NE(setup.Frame().At(1023, 767), 0) << "painted into the corner";

  setup.Leave();
  setup.OpenEngine();
  setup.Enter();
  EXPECT_EQ(setup.Shown(), (Resolution{1920, 1080}));
}

TEST(Desktop, TheEngineCanBorrowTheScreen) {
  RunningSetup setup({.Screen = {}, .Answers = {{ENGINE_QUERY_ADVANCED_ONLY, 1}}});
  const EFI_SIMPLE_TEXT_OUTPUT_PROTOCOL* realConsole = gST->ConOut;
  setup.Enter();
  ChooseResolution(setup, u"1024x768");
  const GUI_RECT layout = setup.Special(GUI_SPECIAL_ADVANCED_SCREEN)->Rect;

  setup.Call([&] {
    setup->WndSendMessage(nullptr, GUI_MSG_ENGINE_LEAVE, 0, 0);
    EXPECT_EQ(setup.Shown(), (Resolution{1920, 1080}));
    EXPECT_EQ(gST->ConOut, realConsole);
  });
  setup.Wait(50ms);
  EXPECT_EQ(setup.Shown(), (Resolution{1024, 768}));
  EXPECT_NE(gST->ConOut, realConsole);
  EXPECT_EQ(setup.Special(GUI_SPECIAL_ADVANCED_SCREEN)->Rect, layout) << "not scaled down a second time";
  EXPECT_NE(setup.Frame().At(1023, 767), 0);

  setup.Leave();
  EXPECT_EQ(gST->ConOut, realConsole);
}

TEST(Desktop, TheEngineChoosesLogoAndBackground) {
  GuiDesktop gui({.Screen = {960, 540}});
  const auto plain = [&](GUI_COLOUR colour) {
    GUI_BITMAP* bitmap = gui->GfxBitmapCreate(4, 4);
    gui->GfxFillRect(bitmap, nullptr, colour);
    return gui->GfxInternStyle(bitmap, 0, 0);
  };
  const uint16_t logo = plain(0xFFFF0000);
  gui.Send(nullptr, GUI_MSG_ENGINE_SET_HEADER_IMAGES, 0, 0, plain(0xFF0000FF));
  gui.Send(nullptr, GUI_MSG_ENGINE_SET_LOGO, logo, 400 << 16 | 200, 2 << 16 | 2);
  gui.Send(nullptr, GUI_MSG_ENGINE_SET_LOGO, logo, -1, 40 << 16 | 100);
  gui->WndMarkDirty(nullptr);
  gui.Settle();

  // Halved: 50 x 20 at 100, 200.
  EXPECT_EQ(gui.Frame().At(100, 200), gui.Frame().At(149, 219));
  EXPECT_GT(gui.Frame().At(100, 200), 0xF00000);
  for (const auto& [x, y] : {std::pair{99, 200}, {100, 199}, {150, 219}, {149, 220}}) {
    EXPECT_EQ(gui.Frame().At(x, y), 0x0000FF);
  }
}

TEST(Desktop, StopwatchesMeasureMicroseconds) {
  GuiDesktop gui({.Screen = {1024, 768}});
  for (const uint64_t stopwatch : {7, 8}) gui.Send(nullptr, GUI_MSG_ENGINE_TIMING, stopwatch, 1);
  gui.Wait(250ms);
  EXPECT_NEAR(gui.Send(nullptr, GUI_MSG_ENGINE_TIMING, 7, 0).Int(), 250'000, 5'000);
  EXPECT_EQ(gui.Send(nullptr, GUI_MSG_ENGINE_TIMING, 8, 0).Raw, 0);
}

}  // namespace
