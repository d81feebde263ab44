// The keyboard: the plain and extended text input protocols over one queue of keystrokes.
#pragma once

#include "platform/host/devices/input_queue.h"
#include "platform/host/devices/key.h"

namespace host {

class Keyboard {
 public:
  void Connect(Core& core);

  void Push(Keystroke keystroke);
  size_t Unread() const { return queue_.Reports.size(); }

 private:
  EFI_STATUS Reset(bool extendedVerification);
  EFI_STATUS ReadKeyStroke(EFI_INPUT_KEY* key);
  EFI_STATUS ReadKeyStrokeEx(EFI_KEY_DATA* data);
  EFI_STATUS SetState(EFI_KEY_TOGGLE_STATE* state);

  Interface<EFI_SIMPLE_TEXT_INPUT_PROTOCOL, Keyboard> plain_{this};
  Interface<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL, Keyboard> extended_{this};
  InputQueue<EFI_KEY_DATA> queue_;
  EFI_KEY_TOGGLE_STATE toggles_ = EFI_TOGGLE_STATE_VALID;
};

}  // namespace host
