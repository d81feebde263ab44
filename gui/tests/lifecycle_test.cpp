#include <map>

#include "gui/tests/running_setup.h"

namespace {

using host::Resolution;
using Calls = std::vector<std::pair<uint64_t, uint64_t>>;

constexpr uint64_t kPrepareSave = 1000;  // stands for that utility among the engine's numbers

// Notes what the engine is told about the way out.
struct ExitSpy {
  ExitSpy() {
    ENGINE_SERVICES& services = *GuiMachine::Engine().Services;
    Told.clear();
    RealSetValue = services.SetValue;
    services.SetValue = [](ENGINE_NUMBER number, uint64_t value, uint64_t first, uint64_t second) {
      if (number == ENGINE_CHECK_SAVE_CHANGES || number == ENGINE_CHECK_EXIT_SETUP) Told.emplace_back(number, value);
      return RealSetValue(number, value, first, second);
    };
    services.Item<ENGINE_CONTROL_UTILITIES>(ENGINE_ITEM_CONTROL_UTILITIES)->PrepareSave = [](uint64_t argument) {
      Told.emplace_back(kPrepareSave, argument);
    };
  }

  static inline Calls Told;
  static inline decltype(ENGINE_SERVICES::SetValue) RealSetValue;
};

std::vector<void*> DrawSlots() {
  std::vector<void*> slots;
  for (uint64_t i = 0; i < kEngineControlClassCount; ++i) {
    const auto item = static_cast<ENGINE_NUMBER>(ENGINE_ITEM_CONTROL_METHODS + i);
    slots.push_back(reinterpret_cast<void*>(GuiMachine::Engine().Services->Item<ENGINE_CONTROL_METHODS>(item)->Draw));
  }
  return slots;
}

// Everything that a run borrows.
auto Borrowed(const Machine& machine) {
  return std::tuple(gST->ConOut, gST->ConIn->ReadKeyStroke, SystemGraphics().Blt, SystemGraphics().Mode,
                    SystemGraphics().Mode->Mode, machine.OpenEvents());
}

TEST(Lifecycle, TheEngineHearsHowTheUserLeft) {
  const std::pair<uint64_t, Calls> cases[] = {
      {1, {{kPrepareSave, 0}, {ENGINE_CHECK_SAVE_CHANGES, 1}, {ENGINE_CHECK_EXIT_SETUP, 1}}},
      {2, {{ENGINE_CHECK_SAVE_CHANGES, 0}, {ENGINE_CHECK_EXIT_SETUP, 1}}},
      {3, {{ENGINE_CHECK_SAVE_CHANGES, 1}, {ENGINE_CHECK_EXIT_SETUP, 0}}},
  };
  for (const auto& [exitCode, expected] : cases) {
    RunningSetup setup;
    const ExitSpy spy;
    setup.Enter();
    setup.Send(nullptr, GUI_MSG_ENGINE_EXIT, 4);
    setup.Settle();
    EXPECT_TRUE(setup.InLoop()) << "4 is no exit code";
    setup.Leave(exitCode);
    EXPECT_EQ(ExitSpy::Told, expected) << exitCode;
  }
}

TEST(Lifecycle, F10SavesOnlyAfterYes) {
  RunningSetup setup;
  const ExitSpy spy;
  static int32_t answer;
  setup->CtlMessageBox = [](TextRef, TextRef, uint32_t) { return answer; };
  setup.Enter();

  answer = MESSAGE_BOX_RESULT_NO;
  setup.Press(Key::F10);
  EXPECT_TRUE(setup.InLoop());

  answer = MESSAGE_BOX_RESULT_YES;
  setup.Press(Key::F10);
  EXPECT_FALSE(setup.InLoop());
  EXPECT_EQ(ExitSpy::Told, (Calls{{kPrepareSave, 0}, {ENGINE_CHECK_SAVE_CHANGES, 1}, {ENGINE_CHECK_EXIT_SETUP, 1}}));
}

TEST(Lifecycle, ARunGivesBackAllThatItTookAndCanBeRepeated) {
  RunningSetup setup;
  const auto before = Borrowed(setup);
  const std::vector<void*> drawSlots = DrawSlots();
  uint32_t startMode = 7;
  EXPECT_EQ(setup->GuiGetStartMode(&startMode), EFI_NOT_STARTED);

  setup.Enter();
  EXPECT_EQ(setup.Shown(), (Resolution{1920, 1080}));
  EXPECT_EQ(setup->GuiGetStartMode(&startMode), EFI_SUCCESS);
  EXPECT_EQ(startMode, GUI_START_NORMAL);
  for (size_t i = 0; i < drawSlots.size(); ++i) EXPECT_NE(DrawSlots()[i], drawSlots[i]) << i;
  const GUI_WINDOW* desktop = setup.Desktop();
  EXPECT_EQ(setup.Initialize(), EFI_SUCCESS);
  EXPECT_EQ(setup.Desktop(), desktop) << "initialising again changes nothing";

  setup.Send(nullptr, GUI_MSG_ENGINE_EXIT, 2);
  setup.Settle();
  EXPECT_EQ(DrawSlots(), drawSlots);
  setup.Leave();
  EXPECT_EQ(Borrowed(setup), before);
  const size_t afterFirstRun = setup.Pool().Outstanding().Bytes;

  setup.OpenEngine();
  setup.Enter();
  EXPECT_TRUE(setup.InLoop());
  setup.Leave();
  EXPECT_EQ(Borrowed(setup), before);
  EXPECT_LE(setup.Pool().Outstanding().Bytes, afterFirstRun);
}

TEST(Lifecycle, AWindowMadeUnderAParentThatHadGoneIsGivenBackAtTheEnd) {
  RunningSetup setup;
  setup.Enter();
  setup.Leave();
  const size_t afterFirstRun = setup.Pool().Outstanding().Bytes;

  setup.OpenEngine();
  setup.Enter();
  setup.Call([] {
    GUI_WINDOW* gone =
        GuiMachine::Toolkit().WndCreate(7, nullptr, 0, 0, 100, 40, nullptr, 0, GUI_CLASS_DEFAULT, nullptr);
    GuiMachine::Toolkit().WndDestroy(gone);
    // Its text buffer belongs to the drop-down, which frees it only when it is destroyed.
    GuiMachine::Toolkit().CtlCreateDropDown(8, gone, 0, 0, 200, 40, nullptr, 0, -1, false);
  });
  setup.Leave();
  EXPECT_LE(setup.Pool().Outstanding().Bytes, afterFirstRun);
}

// As a closing page raises the page it returns to. Each window hears of its end once, and none is passed by.
TEST(Lifecycle, EveryWindowIsToldOnceOfItsEndThoughAnotherRisesMeanwhile) {
  GuiDesktop setup;
  for (const uint32_t id : {3, 2, 1}) {
    setup->WndCreate(id, setup.Desktop(), 0, 0, 100, 40, nullptr, GUI_FLAG_VISIBLE, setup.RecordingClass(), nullptr);
  }
  std::map<uint32_t, int> told;
  setup.OnMessage([&](GUI_MESSAGE& message) {
    if (message.Id != GUI_MSG_DESTROY) return GUI_RESULT_PASS_TO_BASE;
    ++told[message.Target->Id];
    if (message.Target->Id == 1) setup->WndBringToTop(setup.Find(2));
    return GUI_RESULT_PASS_TO_BASE;
  });
  const uint32_t parent = setup.Parent()->Id;
  setup.Stop();
  EXPECT_EQ(told, (std::map<uint32_t, int>{{1, 1}, {2, 1}, {3, 1}, {parent, 1}}));
}

TEST(Lifecycle, TheBoardsEngineRunsAWholeVisit) {
  Machine machine;
  const auto before = Borrowed(machine);
  GuiMachine::Toolkit().CtlMessageBox = [](TextRef, TextRef, uint32_t) -> int32_t { return MESSAGE_BOX_RESULT_YES; };
  machine.EnterSetup();
  EXPECT_EQ(machine.Frame().Width, 1920);
  EXPECT_NE(machine.Frame().At(1919, 1079), 0);

  machine.Press(Key::Escape);
  EXPECT_TRUE(machine.WaitUntil([&] { return !machine.InSetup(); }));
  EXPECT_EQ(Borrowed(machine), before);
}

TEST(Lifecycle, WithoutAThemeOrAnEngineItFailsAndLeavesNothingBehind) {
  RunningSetup setup;
  const auto before = Borrowed(setup);
  const auto pool = setup.Pool().Outstanding();
  const ENGINE_HOST_CALLBACK silentEngine = [](GUI_MESSAGE*) {};
  EXPECT_EQ(setup.Call([&] { return setup->GuiInitialize(silentEngine, GUI_START_NORMAL); }), EFI_NOT_READY);
  EXPECT_EQ(setup.Pool().Outstanding(), pool);

  for (EFI_HANDLE handle : HandlesWith(gGuiPluginProtocolGuid)) {
    (*HandleProtocol<GUI_PLUGIN_PROTOCOL>(handle, gGuiPluginProtocolGuid))->Signature = GUI_PLUGIN_SIGNATURE_NULL;
  }
  EXPECT_EQ(setup.Initialize(), EFI_NOT_FOUND);
  EXPECT_EQ(Borrowed(setup), before);
  EXPECT_EQ(setup.Call([&] { setup->GuiRunEngineLoop(); }), Outcome::Returned);
}

TEST(Lifecycle, RunningOutOfMemoryWhileStartingIsUndone) {
  RunningSetup setup;
  const auto before = Borrowed(setup);
  ASSERT_EQ(setup.Initialize(), EFI_SUCCESS);
  setup.Shutdown();
  const auto pool = setup.Pool().Outstanding();

  // These are the driver's own allocations; those that follow are mostly the theme's images.
  for (size_t granted = 0; granted < 64; ++granted) {
    setup.Pool().FailAfter(granted, SIZE_MAX);
    EXPECT_TRUE(IsError(setup.Initialize())) << granted;
    setup.Pool().StopFailing();
    ASSERT_EQ(Borrowed(setup), before) << granted;
    ASSERT_EQ(setup.Pool().Outstanding(), pool) << granted;
  }
}

TEST(Lifecycle, TheModeNearestToTheDesignSizeIsChosen) {
  const std::pair<std::vector<Resolution>, Resolution> cases[] = {
      {{{800, 600}, {2560, 1440}, {1600, 900}}, {1600, 900}},
      {{{800, 600}, {1920, 1200}, {1800, 1080}}, {1920, 1200}},  // a tie goes to the lower mode
      {{}, {1920, 1080}},                                        // no display at all
  };
  for (const auto& [modes, expected] : cases) {
    RunningSetup setup({.Screen = {}, .Machine = {.ScreenModes = modes}});
    setup.Enter();
    EXPECT_EQ((Resolution{setup.Desktop()->Width(), setup.Desktop()->Height()}), expected);
    if (!modes.empty()) EXPECT_EQ(setup.Shown(), expected);
    setup.Leave();
  }
}

TEST(Lifecycle, TheUpdateToolHasOnlyTheAdvancedScreen) {
  GuiMachine gui({.Screen = {1024, 768}});
  ASSERT_EQ(gui.Initialize(GUI_START_UPDATE_TOOL), EFI_SUCCESS);
  gui.Call([&] { gui->GuiRefreshFromEngine(false); });
  EXPECT_EQ(gui.Special(GUI_SPECIAL_EASY_SCREEN), nullptr);
  EXPECT_TRUE(gui->WndIsVisible(gui.Special(GUI_SPECIAL_ADVANCED_SCREEN)));
}

TEST(Lifecycle, TheClockKeepsTimeAcrossWrapsOfA24BitTimer) {
  // Without the setup hooks the timer counts as 24 bits wide, and so wraps every 4.7 seconds.
  GuiMachine gui({.Screen = {1024, 768}});
  gBS->UninstallProtocolInterface(HandlesWith(gSetupHookProtocolGuid)[0], &gSetupHookProtocolGuid,
                                  FindProtocol<void>(gSetupHookProtocolGuid));
  ASSERT_EQ(gui.Initialize(GUI_START_UPDATE_TOOL), EFI_SUCCESS);
  const uint64_t start = GuiMachine::Helper().GetMilliseconds();
  gui.Wait(12s);
  EXPECT_NEAR(GuiMachine::Helper().GetMilliseconds() - start, 12'000, 5);
}

}  // namespace
