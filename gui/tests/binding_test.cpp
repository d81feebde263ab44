#include "gui/tests/gui_fixture.h"
#include "lib/protocols.h"
#include "platform/board/post_display.h"
#include "protocol/setup_services.h"
#include "protocol/tune.h"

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

TEST(Binding, ADelayIsAskedOfTheTuningDriversGuard) {
  GuiMachine gui({.Machine = {.Skip = {"TuningDriver", "TuningBootApply"}}});
  EXPECT_EQ(GuiMachine::Helper().GuiTuneDelay(20), EFI_NOT_FOUND);

  static TUNE_GUARD_REQUEST asked;
  static TUNE_PROTOCOL tune;
  tune.GetInterface = [](TUNE_PROTOCOL* self, void** part, TUNE_INTERFACE_TYPE type) -> EFI_STATUS {
    *part = &self->Guard;
    return type == TUNE_INTERFACE_GUARD ? EFI_SUCCESS : EFI_UNSUPPORTED;
  };
  tune.Guard.Start = [](TUNE_PROTOCOL*, const TUNE_GUARD_REQUEST* request) -> EFI_STATUS {
    asked = *request;
    return EFI_TIMEOUT;
  };
  InstallProtocol(gTuneProtocolGuid, &tune);
  EXPECT_EQ(GuiMachine::Helper().GuiTuneDelay(20), EFI_TIMEOUT);
  EXPECT_EQ(std::pair(asked.Kind, asked.Value), std::pair(TUNE_GUARD_WAIT, 20U));
}

}  // namespace
