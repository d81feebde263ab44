// Starts the firmware core's SMM handlers for a firmware update, and marks an update in progress with a POST code.
#include "lib/hardware.h"
#include "lib/protocols.h"
#include "lib/smm.h"
#include "platform/core/flash_update/handlers.h"
#include "protocol/fw_update.h"

namespace {

constexpr uint8_t kUpdatingPostCode = 0xFB;

constexpr FW_UPDATE_BOARD_HOOK_PROTOCOL kBoardHook = {.OnUpdate = [] { PostCode(kUpdatingPostCode); }};

}  // namespace

bool IsPlatformLocked() {
  void* none = nullptr;
  return !IsError(gSmst->SmmLocateProtocol(&gEfiSmmReadyToLockProtocolGuid, nullptr, &none));
}

EFI_STATUS ModuleMain() {
  RETURN_IF_ERROR(BindSmm());
  RETURN_IF_ERROR(StartFlashMessages());
  RETURN_IF_ERROR(StartSignedImages());
  return InstallProtocol(gFwUpdateBoardHookProtocolGuid, &kBoardHook);
}
