// Steps that the whole-machine tests take as the owner at the setup, or as the code that runs after it.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "lib/protocols.h"
#include "lib/variables.h"
#include "protocol/gui_toolkit.h"
#include "record/gui_message_ids.h"
#include "tests/harness/machine.h"

// Into the setup and out again without saving; ReadyToBoot is the caller's step.
inline void VisitTheSetup(Machine& machine) {
  machine.EnterSetup();
  machine.Wait(150ms);
  machine.Press(Key::Escape);
  machine.WaitFor(u"Yes");
  machine.Click(u"Yes");  // to leave without saving
  ASSERT_TRUE(machine.WaitUntil([&] { return !machine.InSetup(); }));
}

// From the open dashboard, as a person types it: once, and once more to confirm. Nothing is saved yet.
inline void TypeAdministratorPassword(Machine& machine, std::u16string_view password) {
  machine.Call([] {
    const auto& toolkit = *FindProtocol<GUI_TOOLKIT_PROTOCOL>(gGuiToolkitProtocolGuid);
    GUI_WINDOW* dashboard =
        toolkit.WndSendMessage(nullptr, GUI_MSG_GET_SPECIAL_WINDOW, GUI_SPECIAL_EASY_SCREEN, 0).As<GUI_WINDOW*>();
    toolkit.WndPostMessage(dashboard, GUI_MSG_NOTIFY_CLICKED, GUI_CMD_ADMINISTRATOR_PASSWORD, 0);
  });
  machine.Wait(50ms);
  for (int entry = 0; entry < 2; ++entry) {
    machine.Type(password);
    machine.Press(Key::Enter);
  }
}

// On the dashboard, and saved: the setup restarts the board.
inline void SetAdministratorPassword(Machine& machine) {
  machine.EnterSetup();
  machine.Wait(150ms);
  TypeAdministratorPassword(machine, u"abc");
  const int boots = machine.BootCount();
  machine.Press(Key::F10);
  machine.Press(Key::Enter);
  ASSERT_TRUE(machine.WaitUntil([&] { return machine.BootCount() > boots; }));
}

// Inside Machine::Call, as the code running then would write and read.
inline EFI_STATUS Write(const char16_t* name, const EFI_GUID& guid, uint32_t attributes,
                        const std::vector<uint8_t>& data) {
  return gRT->SetVariable(name, &guid, attributes, data.size(), data.data());
}

inline std::optional<std::vector<uint8_t>> Read(const char16_t* name, const EFI_GUID& guid,
                                                uint32_t* attributes = nullptr) {
  const Result<PoolBytes> value = ReadVariableBytes(name, guid, attributes);
  if (!value) return std::nullopt;
  return std::vector<uint8_t>(value->Bytes().begin(), value->Bytes().end());
}
