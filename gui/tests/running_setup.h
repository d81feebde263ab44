// A graphical setup that the test takes through the engine's steps itself, so that it can look in between.
#pragma once

#include "gui/tests/gui_fixture.h"
#include "lib/protocols.h"
#include "lib/variables.h"
#include "record/ui_settings.h"

class RunningSetup : public GuiMachine {
 public:
  // By default on a display that starts in 1024 x 768 and also has 1920 x 1080.
  explicit RunningSetup(GuiOptions options = {.Screen = {}}) : GuiMachine(std::move(options)) {}

  void Enter() {
    ASSERT_EQ(Initialize(), EFI_SUCCESS);
    Begin([this] {
      inLoop_ = true;
      Toolkit().GuiRefreshFromEngine(false);
      Toolkit().GuiRunEngineLoop();
      inLoop_ = false;
    });
    // Past the pause in which a change of mode would be dropped.
    Wait(150ms);
  }

  bool InLoop() const { return inLoop_; }

  void Leave(uint64_t exitCode = 2) {
    if (inLoop_) Send(nullptr, GUI_MSG_ENGINE_EXIT, exitCode);
    ASSERT_TRUE(WaitUntil([this] { return !inLoop_; }));
    ASSERT_EQ(Shutdown(), EFI_SUCCESS);
    Call([] { Engine().Close(); });
  }

  host::Resolution Shown() const { return {Frame().Width, Frame().Height}; }

 private:
  bool inLoop_ = false;
};

inline EFI_GRAPHICS_OUTPUT_PROTOCOL& SystemGraphics() {
  return *FindProtocol<EFI_GRAPHICS_OUTPUT_PROTOCOL>(gEfiGraphicsOutputProtocolGuid);
}

// The record in the driver's memory.
inline UI_SETTINGS_RECORD& LiveSettings() {
  GUI_MESSAGE message = {.Id = GUI_CMD_GET_SETTINGS_RECORD};
  GuiMachine::Toolkit().WndSendMessageRecord(&message);
  return *message.P1.As<UI_SETTINGS_RECORD*>();
}

inline UI_SETTINGS_RECORD StoredSettings() {
  return ReadVariable<UI_SETTINGS_RECORD>(kUiSettingsVariable, gUiSettingsVariableGuid).ValueOr({});
}

inline uint32_t StoredSettingsCrc() {
  return ReadVariable<uint32_t>(kUiSettingsCrcVariable, gUiSettingsVariableGuid).ValueOr(0);
}
