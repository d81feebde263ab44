#include "gui/controls/dialogs/key_prompt.h"

#include "gui/controls/dialogs/dialog.h"
#include "gui/controls/dialogs/message_box_window.h"
#include "gui/engine/window/window.h"

namespace {

// Like any box without buttons, the prompt holds the focus itself.
GUI_RESULT KeyPromptProc(GUI_MESSAGE& message) {
  if (message.Id != GUI_MSG_KEY) return GUI_RESULT_PASS_TO_BASE;
  message.Target->Value = message.P1 + message.P2;
  WndDestroy(message.Target);
  return message.Answer();
}

}  // namespace

extern constexpr WindowClass kKeyPromptClass = DefineClass<GUI_CLASS_KEY_PROMPT, GUI_CLASS_MESSAGE_BOX>(KeyPromptProc);

uint64_t CtlShowKeyPrompt(TextRef text) {
  const MessageBoxText copy(text);
  const GUI_WINDOW* prompt =
      CtlRunDialog(GUI_WND_MESSAGE_BOX, nullptr, GUI_CLASS_KEY_PROMPT,
                   CreateData(MESSAGE_BOX_DATA{.Text = copy.Get(), .Flags = MESSAGE_BOX_NO_BUTTONS}));
  return prompt != nullptr ? prompt->Value.Raw : 0;
}
