// A booted machine whose setup engine is open on a test's own forms, without a graphical setup.
#pragma once

#include <string>

#include "lib/protocols.h"
#include "platform/engine/engine_control.h"
#include "record/gui_keys.h"
#include "record/gui_message.h"
#include "tests/harness/machine.h"

// For items that only need somewhere to keep a value.
constexpr forms::Field ScratchField(uint16_t index, uint16_t width = 1) {
  return {ENGINE_STORE_SETUP, static_cast<uint16_t>(offsetof(SETUP_DATA, Reserved5) + index), width};
}

class EngineFixture : public testing::Test {
 protected:
  explicit EngineFixture(MachineOptions options = {}) : machine_(std::move(options)) {}

  static SETUP_ENGINE_CONTROL_PROTOCOL& Engine() {
    return *FindProtocol<SETUP_ENGINE_CONTROL_PROTOCOL>(gSetupEngineControlProtocolGuid);
  }
  static ENGINE_SERVICES& Services() { return *Engine().Services; }
  static const forms::FormContext& Context() { return *Engine().Context; }
  static ENGINE_APP_STATE& App() { return *Services().Item<ENGINE_APP_STATE>(ENGINE_ITEM_APP_STATE); }
  static ENGINE_CONTROL_UTILITIES& Utilities() {
    return *Services().Item<ENGINE_CONTROL_UTILITIES>(ENGINE_ITEM_CONTROL_UTILITIES);
  }
  static EFI_HII_HANDLE DynamicHandle() { return Services().Item<void>(ENGINE_ITEM_DYNAMIC_HII_HANDLE); }

  static void Open(const forms::FormSet& forms) {
    Engine().UseForms(&forms);
    ASSERT_EQ(Engine().Open(), EFI_SUCCESS);
  }

  // The variables start out with the defaults of the board's forms; this stores those of the given ones instead.
  static void OpenWithDefaults(const forms::FormSet& forms) {
    Open(forms);
    Context().Run(forms::Command::LoadDefaults);
    ASSERT_EQ(Engine().Save(), EFI_SUCCESS);
  }

  // Makes the engine call these hooks, as if a graphical setup had bound to it.
  static void Attach(const ENGINE_HOOK_TABLE& hooks) {
    GUI_MESSAGE request = {nullptr, ENGINE_REQ_EXCHANGE_TABLES, 0, &hooks, 0, 0, nullptr, ENGINE_RESULT_UNHANDLED};
    Engine().HostCallback(&request);
  }

  static std::u16string Take(char16_t* text) { return text != nullptr ? PoolPtr(text).Get() : u"(none)"; }
  static std::u16string StringOf(uint16_t id, const char16_t* language = nullptr) {
    return Take(Services().GetString(DynamicHandle(), id, language));
  }

  // The first control with this English prompt.
  static ENGINE_CONTROL_OBJECT& Control(std::u16string_view prompt) {
    for (const ENGINE_PAGE_OBJECT* page : App().AllPages()) {
      for (ENGINE_CONTROL_OBJECT* control : page->Lists[0]->All()) {
        const std::u16string columns = StringOf(Utilities().GetPromptId(control->Record.Opcode), kEngineEnglish);
        if (columns == prompt || columns.substr(0, columns.find(kEngineColumnSeparator)) == prompt) return *control;
      }
    }
    throw std::invalid_argument("the forms have no such prompt");
  }

  static EFI_STATUS Press(std::u16string_view prompt, uint32_t key) {
    ENGINE_CONTROL_OBJECT& control = Control(prompt);
    ENGINE_ACTION_RECORD action{};
    action.Kind = ENGINE_ACTION_KEY;
    action.ScanCode = GuiKeyScanCode(key);
    action.Character = GuiKeyCharacter(key);
    return control.Methods->Action(&control, &action);
  }

  static void Type(std::u16string_view prompt, std::u16string_view keys) {
    for (const char16_t key : keys) EXPECT_EQ(Press(prompt, key), EFI_SUCCESS);
  }

  Machine machine_;
};
