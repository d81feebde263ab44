#include "gui/engine/window/keyboard.h"

#include "gui/engine/console/take_over.h"
#include "gui/engine/lifecycle/clock.h"
#include "gui/engine/window/internal.h"
#include "gui/engine/window/message_loop.h"
#include "gui/engine/window/pointer.h"
#include "gui/engine/window/tree.h"
#include "lib/protocols.h"
#include "record/gui_keys.h"
#include "record/gui_message_ids.h"

namespace {

constexpr uint64_t GUI_KEY_REPEAT_HIDE_MS = 60;
// More than a console buffers; a stuck device must not hang the flush.
constexpr uint32_t kMaxFlushedKeys = 1024;

struct Keyboard {
  EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL* Input;
  bool Listening;  // keys typed before the first loop step were not meant for the setup
  EFI_KEY_DATA LastKey;
  uint64_t LastKeyTime;
  bool HidingPointer;  // while a key repeats
  bool PointerWasShown;
};
constinit Keyboard gKeyboard = {};

bool ReadKey(EFI_KEY_DATA* key) {
  return gKeyboard.Input != nullptr && ConsoleReadKey(gKeyboard.Input, key) == EFI_SUCCESS;
}

bool SameKey(const EFI_KEY_DATA& a, const EFI_KEY_DATA& b) {
  return a.Key.ScanCode == b.Key.ScanCode && a.Key.UnicodeChar == b.Key.UnicodeChar &&
         a.KeyState.KeyShiftState == b.KeyState.KeyShiftState && a.KeyState.KeyToggleState == b.KeyState.KeyToggleState;
}

bool KeyIsRecent() { return GetMilliseconds() - gKeyboard.LastKeyTime < GUI_KEY_REPEAT_HIDE_MS; }

void PostKey(const EFI_KEY_DATA& key) {
  const uint32_t modifiers = key.KeyState.KeyShiftState & ~EFI_SHIFT_STATE_VALID;
  uint32_t word = GuiKeyWord(key.Key.ScanCode, key.Key.UnicodeChar);
  if (word == GUI_KEY_TAB && (modifiers & GUI_MOD_SHIFT) != 0) word = GUI_KEY_SHIFT_TAB;
  WndPostMessage(WndIsInteractive(gWindows.Focus) ? gWindows.Focus : gWindows.Modal, GUI_MSG_KEY, word, modifiers);
}

void HidePointerIfRepeated(const EFI_KEY_DATA& key) {
  if (!gKeyboard.HidingPointer && SameKey(key, gKeyboard.LastKey) && KeyIsRecent()) {
    gKeyboard.HidingPointer = true;
    gKeyboard.PointerWasShown = IsPointerShown();
    WndShowPointer(false);
  }
  gKeyboard.LastKey = key;
  gKeyboard.LastKeyTime = GetMilliseconds();
}

}  // namespace

void ResetKeyboard() { gKeyboard = {}; }

void PollKeyboard() {
  if (gKeyboard.HidingPointer && !KeyIsRecent()) {
    gKeyboard.HidingPointer = false;
    WndShowPointer(gKeyboard.PointerWasShown);
  }
  if (!gKeyboard.Listening) {
    WndFlushKeys();
    gKeyboard.Listening = true;
  }
  if (EFI_KEY_DATA key = {}; ReadKey(&key)) {
    PostKey(key);
    HidePointerIfRepeated(key);
  }
}

void WndBindKeyboard() {
  const auto input =
      HandleProtocol<EFI_SIMPLE_TEXT_INPUT_EX_PROTOCOL>(gST->ConsoleInHandle, gEfiSimpleTextInputExProtocolGuid);
  if (!input) return;
  gKeyboard.Input = *input;
  gKeyboard.Input->Reset(gKeyboard.Input, false);
  WndFlushKeys();
  CtlRegisterEvent(gKeyboard.Input->WaitForKeyEx);
}

void WndFlushKeys() {
  EFI_KEY_DATA key = {};
  for (uint32_t i = 0; i < kMaxFlushedKeys; ++i) {
    if (!ReadKey(&key)) return;
  }
}
