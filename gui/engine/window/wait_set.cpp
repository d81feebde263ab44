// The events that end the loop's idle wait, kept as the array that WaitForEvent takes.
#include "gui/engine/lifecycle/clock.h"
#include "gui/engine/util/memory.h"
#include "gui/engine/window/internal.h"
#include "gui/engine/window/message_loop.h"
#include "lib/module.h"
#include "lib/result.h"

namespace {

constexpr size_t kGrowthStep = 16;
constexpr uint64_t kLongestWaitMicroseconds = 1000;

struct GUI_WAIT_SET {
  EFI_EVENT* Events;
  size_t Count;
  size_t Capacity;
};
constinit GUI_WAIT_SET gWaitSet = {};

// The count when the event is not in the set.
size_t IndexOf(EFI_EVENT event) {
  size_t index = 0;
  while (index < gWaitSet.Count && gWaitSet.Events[index] != event) ++index;
  return index;
}

}  // namespace

void WaitForAnyEvent() {
  ClockArmWaitEvent(kLongestWaitMicroseconds);
  size_t signalled = 0;
  gBS->WaitForEvent(gWaitSet.Count, gWaitSet.Events, &signalled);
}

void ClearWaitSet() {
  UtilFreeAndClear(&gWaitSet.Events);
  gWaitSet = {};
}

EFI_STATUS CtlRegisterEvent(EFI_EVENT event) {
  if (event == nullptr || IndexOf(event) < gWaitSet.Count) return EFI_INVALID_PARAMETER;
  if (gWaitSet.Count == gWaitSet.Capacity) {
    const size_t capacity = gWaitSet.Capacity + kGrowthStep;
    RETURN_IF_ERROR(UtilRealloc(&gWaitSet.Events, gWaitSet.Count * sizeof(EFI_EVENT), capacity * sizeof(EFI_EVENT)));
    gWaitSet.Capacity = capacity;
  }
  gWaitSet.Events[gWaitSet.Count++] = event;
  return EFI_SUCCESS;
}

void CtlUnregisterEvent(EFI_EVENT event) {
  if (const size_t index = IndexOf(event); index < gWaitSet.Count) {
    gWaitSet.Events[index] = gWaitSet.Events[--gWaitSet.Count];
  }
}

EFI_STATUS CtlDestroyEventObject(GUI_EVENT_OBJECT* object) {
  if (object == nullptr) return EFI_INVALID_PARAMETER;
  object->Interface->Release(object->Interface);
  CtlUnregisterEvent(object->Event);
  gBS->CloseEvent(object->Event);
  UtilFreeAndClear(&object);
  return EFI_SUCCESS;
}
