// Sending and posting. A sent message runs at once and returns its result; a posted one waits for the loop.
// A null window means the desktop.
#pragma once

#include <cstdint>

#include "record/gui_window.h"

inline GUI_MESSAGE MakeMessage(GUI_WINDOW* target, uint32_t id, GUI_WORD p1 = 0, GUI_WORD p2 = 0, GUI_WORD p3 = 0,
                               GUI_WORD p4 = 0) {
  return {target, id, p1, p2, p3, p4, nullptr, GUI_RESULT_NOT_ANSWERED};
}
// P1 and P2 of a pointer message; P1 to P4 of a paint message.
inline GUI_POINT MessagePoint(const GUI_MESSAGE& message) { return {message.P1.Int(), message.P2.Int()}; }
inline GUI_RECT MessageRect(const GUI_MESSAGE& message) {
  return {message.P1.Int(), message.P2.Int(), message.P3.Int(), message.P4.Int()};
}
inline GUI_MESSAGE MakeRectMessage(GUI_WINDOW* target, uint32_t id, const GUI_RECT& rect) {
  return MakeMessage(target, id, rect.Left, rect.Top, rect.Right, rect.Bottom);
}

// EFI_ACCESS_DENIED when the target has been destroyed.
GUI_RESULT WndDispatch(GUI_MESSAGE* message);
GUI_RESULT WndSendMessage(GUI_WINDOW* window, uint32_t id, GUI_WORD p1 = 0, GUI_WORD p2 = 0);
GUI_RESULT WndSendMessage3(GUI_WINDOW* window, uint32_t id, GUI_WORD p1, GUI_WORD p2, GUI_WORD p3);
GUI_RESULT WndSendMessage4(GUI_WINDOW* window, uint32_t id, GUI_WORD p1, GUI_WORD p2, GUI_WORD p3, GUI_WORD p4);
inline GUI_RESULT WndSendId(GUI_WINDOW* window, uint32_t id) { return WndSendMessage(window, id); }
// Lets another window answer a message that was received.
GUI_RESULT WndForwardMessage(GUI_WINDOW* window, GUI_MESSAGE* message);

// To every descendant of the message's target, children before their parents, but not to the target itself. With
// `visibleOnly` the children of hidden windows are left out. EFI_ABORTED when `stop` ended the walk.
using GUI_STOP_PREDICATE = bool (*)(GUI_MESSAGE* message);
EFI_STATUS WndSendToSubtree(GUI_MESSAGE* message, GUI_STOP_PREDICATE stop = nullptr, bool visibleOnly = false);
void WndSendToDescendants(GUI_WINDOW* window, uint32_t id, GUI_WORD p1 = 0, GUI_WORD p2 = 0);

// Both return what the last procedure returned.
GUI_RESULT WndCallClassChain(uint16_t classId, GUI_MESSAGE* message);
GUI_RESULT WndCallBaseClass(uint16_t classId, GUI_MESSAGE* message);

// The loop serves the pointer row only while the posted row is empty.
enum class QueueRow : uint8_t { Posted, Pointer };

// EFI_VOLUME_FULL when 4095 messages are waiting in the row.
EFI_STATUS WndQueueMessage(GUI_MESSAGE* message, QueueRow row = QueueRow::Posted);
EFI_STATUS WndPostMessageRecord(GUI_MESSAGE* message);
EFI_STATUS WndPostMessage(GUI_WINDOW* window, uint32_t id, GUI_WORD p1 = 0, GUI_WORD p2 = 0);
EFI_STATUS WndPostMessage3(GUI_WINDOW* window, uint32_t id, GUI_WORD p1, GUI_WORD p2, GUI_WORD p3);
inline EFI_STATUS WndPostId(GUI_WINDOW* window, uint32_t id) { return WndPostMessage(window, id); }
// A copy of a received message for another window; "late" queues it behind the pointer input.
EFI_STATUS WndPostMessageTo(GUI_WINDOW* window, GUI_MESSAGE* message);
EFI_STATUS WndPostMessageToLate(GUI_WINDOW* window, GUI_MESSAGE* message);
EFI_STATUS WndPostToChildren(GUI_MESSAGE* message);
// Posts to the window's parent, if it has one, with the window's id in P1.
void WndNotifyParent(const GUI_WINDOW* window, uint32_t id, GUI_WORD p2 = 0, GUI_WORD p3 = 0);
