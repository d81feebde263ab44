// Sent messages: through the class chain, and down the tree.
#include "gui/engine/window/class_registry.h"
#include "gui/engine/window/messages.h"
#include "gui/engine/window/tree.h"

namespace {

bool WalkSubtree(const GUI_WINDOW& window, GUI_MESSAGE* message, GUI_STOP_PREDICATE stop, bool visibleOnly) {
  if (visibleOnly && !window.Has(GUI_FLAG_VISIBLE)) return true;
  for (GUI_WINDOW& child : ChildrenOf(&window)) {
    if (!WalkSubtree(child, message, stop, visibleOnly)) return false;
    WndForwardMessage(&child, message);
    if (stop != nullptr && stop(message)) return false;
  }
  return true;
}

}  // namespace

GUI_RESULT WndCallClassChain(uint16_t classId, GUI_MESSAGE* message) {
  if (message == nullptr) return EFI_INVALID_PARAMETER;
  if (message->Target == nullptr) message->Target = gWindows.Desktop;
  GUI_RESULT verdict = GUI_RESULT_PASS_TO_BASE;
  // A window that a procedure has destroyed is not handed on to the base class.
  while (classId != GUI_CLASS_NONE && verdict == GUI_RESULT_PASS_TO_BASE && WndIsAlive(message->Target)) {
    verdict = WndGetClassProc(classId)(*message);
    classId = WndGetBaseClass(classId);
  }
  return verdict;
}

GUI_RESULT WndCallBaseClass(uint16_t classId, GUI_MESSAGE* message) {
  return WndCallClassChain(WndGetBaseClass(classId), message);
}

GUI_RESULT WndDispatch(GUI_MESSAGE* message) {
  if (message == nullptr) return EFI_INVALID_PARAMETER;
  message->Result = GUI_RESULT_NOT_ANSWERED;
  if (message->Target == nullptr) message->Target = gWindows.Desktop;
  if (!WndIsAlive(message->Target)) return EFI_ACCESS_DENIED;
  WndCallClassChain(message->Target->Class, message);
  return message->Result;
}

GUI_RESULT WndSendMessage(GUI_WINDOW* window, uint32_t id, GUI_WORD p1, GUI_WORD p2) {
  return WndSendMessage4(window, id, p1, p2, 0, 0);
}

GUI_RESULT WndSendMessage3(GUI_WINDOW* window, uint32_t id, GUI_WORD p1, GUI_WORD p2, GUI_WORD p3) {
  return WndSendMessage4(window, id, p1, p2, p3, 0);
}

GUI_RESULT WndSendMessage4(GUI_WINDOW* window, uint32_t id, GUI_WORD p1, GUI_WORD p2, GUI_WORD p3, GUI_WORD p4) {
  GUI_MESSAGE message = MakeMessage(window, id, p1, p2, p3, p4);
  return WndDispatch(&message);
}

GUI_RESULT WndForwardMessage(GUI_WINDOW* window, GUI_MESSAGE* message) {
  if (message == nullptr) return EFI_INVALID_PARAMETER;
  GUI_WINDOW* receiver = message->Target;
  message->Target = window;
  const GUI_RESULT result = WndDispatch(message);
  message->Target = receiver;
  return result;
}

EFI_STATUS WndSendToSubtree(GUI_MESSAGE* message, GUI_STOP_PREDICATE stop, bool visibleOnly) {
  if (message == nullptr) return EFI_INVALID_PARAMETER;
  const GUI_WINDOW* root = message->Target != nullptr ? message->Target : gWindows.Desktop;
  return root == nullptr || WalkSubtree(*root, message, stop, visibleOnly) ? EFI_SUCCESS : EFI_ABORTED;
}

void WndSendToDescendants(GUI_WINDOW* window, uint32_t id, GUI_WORD p1, GUI_WORD p2) {
  GUI_MESSAGE message = MakeMessage(window, id, p1, p2);
  WndSendToSubtree(&message);
}
