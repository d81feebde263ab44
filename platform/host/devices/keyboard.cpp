/*
 * Hands keystrokes pushed by the host to firmware through two protocols. Both read from one queue,
 * so a reset through either discards what is unread for both. Each record carries the toggle state
 * that held when its key was pushed.
 */
#include "platform/host/devices/keyboard.h"

namespace host {

void Keyboard::Connect(Core& core) {
  queue_.Reports.clear();
  toggles_ = EFI_TOGGLE_STATE_VALID;

  plain_.Route<&Keyboard::Reset>(&EFI_SIMPLE_TEXT_INPUT_PROTOCOL::Reset);
  plain_.Route<&Keyboard::ReadKeyStroke>(&EFI_SIMPLE_TEXT_INPUT_PROTOCOL::ReadKeyStroke);
  plain_.WaitForKey = queue_.NewEvent(core);

  extended_.Route<&Keyboard::Reset>(&EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL::Reset);
  extended_.Route<&Keyboard::ReadKeyStrokeEx>(&EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL::ReadKeyStrokeEx);
  extended_.Route<&Keyboard::SetState>(&EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL::SetState);
  extended_.RegisterKeyNotify = [](auto...) { return EFI_UNSUPPORTED; };
  extended_.UnregisterKeyNotify = [](auto...) { return EFI_UNSUPPORTED; };
  extended_.WaitForKeyEx = queue_.NewEvent(core);

  core.SystemTable.ConIn = plain_.Get();
  core.SystemTable.ConsoleInHandle = core.Protocols.Publish(
      {{&gEfiSimpleTextInProtocolGuid, plain_.Get()}, {&gEfiSimpleTextInputExProtocolGuid, extended_.Get()}});
}

void Keyboard::Push(Keystroke keystroke) {
  // The scan code is in the upper 16 bits and the character in the lower 16, so 0x00170000 gives
  // scan code 0x17 and character 0.
  const uint32_t key = std::to_underlying(keystroke.Pressed);
  EFI_KEY_DATA& data = queue_.Reports.emplace_back();
  ZeroMem(&data, sizeof data);  // readers compare whole records, padding and all
  data.Key = {.ScanCode = static_cast<uint16_t>(key >> 16), .UnicodeChar = static_cast<char16_t>(key)};
  data.KeyState.KeyShiftState = EFI_SHIFT_STATE_VALID | std::to_underlying(keystroke.Held);
  data.KeyState.KeyToggleState = toggles_;
}

EFI_STATUS Keyboard::Reset(bool /*extendedVerification*/) {
  queue_.Reports.clear();
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::ReadKeyStroke(EFI_INPUT_KEY* key) {
  if (key == nullptr) return EFI_INVALID_PARAMETER;
  EFI_KEY_DATA data;
  // Reading into a local record leaves the caller's key untouched when the queue reports an error.
  RETURN_IF_ERROR(queue_.Read(&data));
  *key = data.Key;
  return EFI_SUCCESS;
}

EFI_STATUS Keyboard::ReadKeyStrokeEx(EFI_KEY_DATA* data) { return queue_.Read(data); }

EFI_STATUS Keyboard::SetState(EFI_KEY_TOGGLE_STATE* state) {
  if (state == nullptr) return EFI_INVALID_PARAMETER;
  // A state without the valid bit is refused and the old one stays. An accepted state marks only
  // later keystrokes, as queued records keep theirs.
  if ((*state & EFI_TOGGLE_STATE_VALID) == 0) return EFI_UNSUPPORTED;
  toggles_ = *state;
  return EFI_SUCCESS;
}

}  // namespace host
