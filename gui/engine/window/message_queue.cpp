// Posted messages: two rings, of which the second holds the pointer input.
#include "gui/engine/util/memory.h"
#include "gui/engine/window/internal.h"
#include "gui/engine/window/messages.h"
#include "gui/engine/window/tree.h"
#include "record/gui_message_ids.h"

namespace {

constexpr uint32_t kRingSize = 4096;

constexpr uint32_t After(uint32_t index) { return (index + 1) % kRingSize; }

struct MessageRing {
  uint32_t Write;
  uint32_t Read;
  GUI_MESSAGE Entries[kRingSize];
};

struct GUI_MESSAGE_QUEUE {
  MessageRing Rows[2];  // by QueueRow
};
constinit GUI_MESSAGE_QUEUE* gQueue = nullptr;

bool IsDeliverable(const GUI_MESSAGE& message) {
  if (message.Id == GUI_MSG_QUIT) return true;
  return message.Id != GUI_MSG_NONE && (message.Target == nullptr || WndIsAlive(message.Target));
}

EFI_STATUS QueueCopy(GUI_WINDOW* window, GUI_MESSAGE* message, QueueRow row) {
  if (message == nullptr) return EFI_INVALID_PARAMETER;
  GUI_WINDOW* receiver = message->Target;
  message->Target = window;
  const EFI_STATUS status = WndQueueMessage(message, row);
  message->Target = receiver;
  return status;
}

}  // namespace

EFI_STATUS StartMessageQueue() { return UtilAllocZeroed(&gQueue, sizeof(GUI_MESSAGE_QUEUE)); }
void StopMessageQueue() { UtilFreeAndClear(&gQueue); }
bool IsMessageQueueStarted() { return gQueue != nullptr; }

bool TakeQueuedMessage(GUI_MESSAGE* message) {
  for (MessageRing& ring : gQueue->Rows) {
    while (ring.Read != ring.Write) {
      const GUI_MESSAGE& entry = ring.Entries[ring.Read];
      ring.Read = After(ring.Read);
      if (IsDeliverable(entry)) {
        *message = entry;
        return true;
      }
    }
  }
  return false;
}

void DropQueuedMessages(const GUI_WINDOW* window) {
  for (MessageRing& ring : gQueue->Rows) {
    for (uint32_t i = ring.Read; i != ring.Write; i = After(i)) {
      GUI_MESSAGE& entry = ring.Entries[i];
      if (entry.Target == window && entry.Id != GUI_MSG_QUIT) entry.Id = GUI_MSG_NONE;
    }
  }
}

EFI_STATUS WndQueueMessage(GUI_MESSAGE* message, QueueRow row) {
  if (message == nullptr) return EFI_INVALID_PARAMETER;
  if (gQueue == nullptr) return EFI_NOT_READY;
  MessageRing& ring = gQueue->Rows[static_cast<size_t>(row)];
  if (After(ring.Write) == ring.Read) return EFI_VOLUME_FULL;
  message->Result = GUI_RESULT_NOT_ANSWERED;
  ring.Entries[ring.Write] = *message;
  ring.Write = After(ring.Write);
  return EFI_SUCCESS;
}

EFI_STATUS WndPostMessageRecord(GUI_MESSAGE* message) { return WndQueueMessage(message); }

EFI_STATUS WndPostMessage(GUI_WINDOW* window, uint32_t id, GUI_WORD p1, GUI_WORD p2) {
  return WndPostMessage3(window, id, p1, p2, 0);
}

EFI_STATUS WndPostMessage3(GUI_WINDOW* window, uint32_t id, GUI_WORD p1, GUI_WORD p2, GUI_WORD p3) {
  GUI_MESSAGE message = MakeMessage(window, id, p1, p2, p3);
  return WndQueueMessage(&message);
}

EFI_STATUS WndPostMessageTo(GUI_WINDOW* window, GUI_MESSAGE* message) {
  return QueueCopy(window, message, QueueRow::Posted);
}

EFI_STATUS WndPostMessageToLate(GUI_WINDOW* window, GUI_MESSAGE* message) {
  return QueueCopy(window, message, QueueRow::Pointer);
}

EFI_STATUS WndPostToChildren(GUI_MESSAGE* message) {
  if (message == nullptr) return EFI_INVALID_PARAMETER;
  // Every child gets its copy if it can: one full queue is no reason to pass over the others. The first failure is
  // answered.
  EFI_STATUS result = EFI_SUCCESS;
  for (GUI_WINDOW& child : ChildrenOf(message->Target != nullptr ? message->Target : gWindows.Desktop)) {
    if (const EFI_STATUS status = WndPostMessageTo(&child, message); result == EFI_SUCCESS) result = status;
  }
  return result;
}

void WndNotifyParent(const GUI_WINDOW* window, uint32_t id, GUI_WORD p2, GUI_WORD p3) {
  if (window != nullptr && window->Parent != nullptr) WndPostMessage3(window->Parent, id, window->Id, p2, p3);
}
