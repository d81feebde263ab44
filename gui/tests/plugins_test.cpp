#include "gui/tests/running_setup.h"

namespace {

using Events = std::vector<uint32_t>;

// Plug-in number I of a test. It has no images, and answers every metric with `Metric`.
template <int I>
struct TestPlugin {
  static void Install(uint32_t signature, uint32_t number, uint64_t metric = 0) {
    Heard.clear();
    Metric = metric;
    Record = {
        .Number = number,
        .Signature = signature,
        .OnEvent =
            [](uint32_t event) {
              if (event != GUI_PLUGIN_EVENT_IMAGES_COMPOSED) Heard.push_back(event);
              return EFI_STATUS{EFI_SUCCESS};
            },
        .GetColor =
            [](uint32_t index, uint64_t argument1, uint64_t argument2, uint64_t argument3) {
              return static_cast<uint32_t>(Record.Number + index + argument1 + argument2 + argument3);
            },
        .GetImageIndex = [](uint32_t) { return -1; },
        .StyleWindow = [](GUI_WINDOW*, uint16_t, uint16_t, uint32_t) {},
        .GetMetric = [](uint64_t, uint64_t) { return Metric; },
        .GetLayoutRect = [](uint64_t, GUI_RECT*) {},
    };
    InstallProtocol(gGuiPluginProtocolGuid, &Record);
  }

  static inline GUI_PLUGIN_PROTOCOL Record;
  static inline Events Heard;
  static inline uint64_t Metric;
};

void SilenceInstalledPlugins() {
  for (EFI_HANDLE handle : HandlesWith(gGuiPluginProtocolGuid)) {
    (*HandleProtocol<GUI_PLUGIN_PROTOCOL>(handle, gGuiPluginProtocolGuid))->Signature = GUI_PLUGIN_SIGNATURE_NULL;
  }
}

TEST(Plugins, TheWantedThemeWinsThenTheStandardOneThenTheFirst) {
  struct Case {
    uint32_t First, Second, Wanted, Chosen;
  };
  for (const Case& each : {Case{35, 40, 40, 40}, Case{40, 35, 7, 35}, Case{12, 40, 7, 12}}) {
    GuiMachine gui({.Theme = each.Wanted, .Screen = {1024, 768}});
    SilenceInstalledPlugins();
    TestPlugin<0>::Install(GUI_PLUGIN_SIGNATURE_THEME, each.First);
    TestPlugin<1>::Install(GUI_PLUGIN_SIGNATURE_THEME, each.Second);
    ASSERT_EQ(gui.Initialize(GUI_START_UPDATE_TOOL), EFI_SUCCESS);
    EXPECT_EQ(gui->GuiGetThemeColor(0, 0, 0, 0), each.Chosen);
    EXPECT_EQ(gui->GuiGetThemeColor(1, 10, 100, 1000), each.Chosen + 1111) << "the arguments reach the theme";

    gui.Shutdown();
    EXPECT_EQ(gui->GuiGetThemeColor(0, 0, 0, 0), 0xFFFF0000);
    EXPECT_EQ(gui->GuiGetThemeProvider(), EFI_NOT_READY);
  }
}

TEST(Plugins, WhoGetsTablesAndEvents) {
  RunningSetup setup({.Screen = {1024, 768}});
  TestPlugin<0>::Install(GUI_PLUGIN_SIGNATURE_NULL, 0, 5);
  TestPlugin<1>::Install(GUI_PLUGIN_SIGNATURE_THEME, 99);
  TestPlugin<2>::Install(GUI_PLUGIN_SIGNATURE_BOARD, 0, 7);
  TestPlugin<3>::Install(Signature("MISC"), 0, 9);
  setup.Enter();
  EXPECT_EQ(setup->GuiQueryPlugins(12345), 7);
  setup.Leave();

  EXPECT_EQ(TestPlugin<0>::Record.Toolkit, nullptr);
  EXPECT_EQ(TestPlugin<1>::Record.Toolkit, &GuiMachine::Toolkit());
  EXPECT_EQ(TestPlugin<2>::Record.Helper, &GuiMachine::Helper());
  EXPECT_EQ(TestPlugin<3>::Record.Services, GuiMachine::Engine().Services);

  const Events all = {GUI_PLUGIN_EVENT_STARTED, GUI_PLUGIN_EVENT_SETUP_ENTERED, GUI_PLUGIN_EVENT_STOPPING};
  EXPECT_EQ(TestPlugin<0>::Heard, Events{});
  EXPECT_EQ(TestPlugin<1>::Heard, Events{}) << "a theme that was not chosen";
  EXPECT_EQ(TestPlugin<2>::Heard, all);
  EXPECT_EQ(TestPlugin<3>::Heard, all);
}

}  // namespace
