// The setup services driver under the real engine, with a spy between it and the form browser.
#pragma once

#include "platform/engine/tests/engine_fixture.h"
#include "protocol/fan_control.h"

class ServicesFixture : public EngineFixture {
 protected:
  struct BrowserSpy {
    const BROWSER_DATA_PROTOCOL* Real = nullptr;
    std::u16string Unreadable;  // the name of a variable
    int FailingWrites = 0;      // so many of the next
    int Accesses = 0;
    int AccessesWhileIdle = 0;
  };

  explicit ServicesFixture(MachineOptions options = {}) : EngineFixture(std::move(options)) {
    static constexpr BROWSER_DATA_PROTOCOL kSpy = {
        [](size_t* size, void* data, const EFI_GUID* vendor, const char16_t* name) {
          NoteAccess();
          return Spy().Unreadable == name ? EFI_DEVICE_ERROR : Spy().Real->GetData(size, data, vendor, name);
        },
        [](size_t size, const void* data, const EFI_GUID* vendor, const char16_t* name) {
          NoteAccess();
          return Spy().FailingWrites-- > 0 ? EFI_WRITE_PROTECTED : Spy().Real->SetData(size, data, vendor, name);
        }};
    auto* real = FindProtocol<BROWSER_DATA_PROTOCOL>(gBrowserDataProtocolGuid);
    Spy() = {};
    Spy().Real = real;
    gBS->ReinstallProtocolInterface(HandlesWith(gBrowserDataProtocolGuid)[0], &gBrowserDataProtocolGuid, real,
                                    const_cast<BROWSER_DATA_PROTOCOL*>(&kSpy));
  }

  static BrowserSpy& Spy() {
    static BrowserSpy spy;
    return spy;
  }
  static uint8_t& Busy() { return *FindProtocol<BOOT_OPTION_LIST_PROTOCOL>(gBootOptionListProtocolGuid)->Busy; }
  static SETUP_HOOK_PROTOCOL& Hooks() { return *FindProtocol<SETUP_HOOK_PROTOCOL>(gSetupHookProtocolGuid); }
  static SETUP_OPTION_HELPER_PROTOCOL& Helper() {
    return *FindProtocol<SETUP_OPTION_HELPER_PROTOCOL>(gSetupOptionHelperProtocolGuid);
  }
  static FAN_CONTROL_PROTOCOL& Fans() { return *FindProtocol<FAN_CONTROL_PROTOCOL>(gFanControlProtocolGuid); }

  static void OpenBoardForms() { Open(*Engine().BoardForms); }
  static void Remove(const EFI_GUID& protocol) {
    gBS->UninstallProtocolInterface(HandlesWith(protocol)[0], &protocol, FindProtocol<void>(protocol));
  }

  static constexpr SETUP_OPTION_OP kGet = SETUP_OPTION_GET;
  static constexpr SETUP_OPTION_OP kSet = SETUP_OPTION_SET;

 private:
  static void NoteAccess() {
    ++Spy().Accesses;
    const auto* engine = FindProtocol<BOOT_OPTION_LIST_PROTOCOL>(gBootOptionListProtocolGuid);
    if (engine != nullptr && *engine->Busy != 1) ++Spy().AccessesWhileIdle;
  }
};
