#include "gui/engine/lifecycle/pointer_devices.h"

#include "gui/engine/window/message_loop.h"
#include "gui/engine/window/pointer.h"
#include "lib/pool.h"
#include "lib/protocols.h"
#include "uefi/simple_pointer.h"

namespace {

constexpr uint32_t kInitialSpeed = 4;

constinit CURSOR_SERVICE_PROTOCOL* gCursor = nullptr;
constinit std::span<EFI_EVENT> gMouseEvents;

// Lets any mouse end the loop's idle wait.
void WatchMice() {
  const PoolArray<EFI_HANDLE> handles = HandlesWith(gEfiSimplePointerProtocolGuid);
  auto events = PoolArray<EFI_EVENT>::Allocate(handles.size());
  if (!events) return;
  size_t count = 0;
  for (EFI_HANDLE handle : handles) {
    const auto mouse = HandleProtocol<EFI_SIMPLE_POINTER_PROTOCOL>(handle, gEfiSimplePointerProtocolGuid);
    if (mouse && !IsError(CtlRegisterEvent((*mouse)->WaitForInput))) (*events)[count++] = (*mouse)->WaitForInput;
  }
  gMouseEvents = events->Release().first(count);
}

void ForgetMice() {
  for (EFI_EVENT event : gMouseEvents) CtlUnregisterEvent(event);
  FreePool(gMouseEvents.data());
  gMouseEvents = {};
}

}  // namespace

void OpenPointerDevices() {
  ForgetMice();
  gCursor = FindProtocol<CURSOR_SERVICE_PROTOCOL>(gCursorServiceProtocolGuid);
  if (auto* mouse = FindProtocol<EFI_SIMPLE_POINTER_PROTOCOL>(gEfiSimplePointerProtocolGuid))
    mouse->Reset(mouse, false);
  // Nobody else would read the mice, and their events would then keep the loop from ever sleeping.
  if (gCursor == nullptr) return;

  WatchMice();
  WndSetPointerClip(nullptr);
  gCursor->SetSpeed(gCursor, kInitialSpeed);
}

void ClosePointerDevices() {
  ForgetMice();
  if (gCursor != nullptr) gCursor->Close(gCursor);
  gCursor = nullptr;
}

CURSOR_SERVICE_PROTOCOL* CursorService() { return gCursor; }
