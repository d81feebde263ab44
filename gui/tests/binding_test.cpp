#include "gui/tests/gui_fixture.h"
#include "lib/protocols.h"
#include "platform/board/post_display.h"
#include "protocol/setup_services.h"

namespace {

TEST(Binding, TheEngineGetsTheInstalledTablesAndOnlySetupsPostCodesGoOut) {
  GuiMachine gui({.Screen = {1024, 768}});
  static GUI_MESSAGE offered;
  const ENGINE_HOST_CALLBACK engine = [](GUI_MESSAGE* request) {
    if (request->Id == ENGINE_REQ_EXCHANGE_TABLES) offered = *request;
    GuiMachine::Engine().HostCallback(request);
  };
  ASSERT_EQ(gui.Call([&] { return gui->GuiInitialize(engine, GUI_START_UPDATE_TOOL); }), EFI_SUCCESS);
  EXPECT_EQ(offered.P1.As<void*>(), &GuiMachine::Helper());
  EXPECT_EQ(offered.P3.As<void*>(), FindProtocol<void>(gSetupOptionHelperProtocolGuid));

  const auto* hooks = offered.P2.As<ENGINE_HOOK_TABLE*>();
  for (const uint64_t code : {0xA0, 0xAF, 0xD0, 0xD1}) {
    EXPECT_EQ(hooks->GuiPostCode(code), EFI_SUCCESS);
    EXPECT_EQ(gui.Board().Get<PostDisplay>().Last(), code);
  }
  for (const uint64_t code : {0x9F, 0xB0, 0xD2, 0x1A0}) EXPECT_EQ(hooks->GuiPostCode(code), EFI_UNSUPPORTED);
  EXPECT_EQ(gui.Board().Get<PostDisplay>().Last(), 0xD1);
}

TEST(Binding, ADelayIsServedByTheTuningDriver) {
  const auto delay = [] { return GuiMachine::Helper().GuiTuneDelay(20); };
  {
    GuiMachine gui;
    const auto start = gui.Now();
    EXPECT_EQ(gui.Call(delay), EFI_SUCCESS);
    EXPECT_GE(gui.Now() - start, 19ms);
  }
  GuiMachine untuned({.Machine = {.Skip = {"TuningDriver"}}});
  EXPECT_EQ(untuned.Call(delay), EFI_NOT_FOUND);
}

}  // namespace
