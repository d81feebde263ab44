// Reads and writes the flash for the update driver.
#include "lib/smm.h"
#include "platform/board/flash_layout.h"
#include "platform/core/flash_update/handlers.h"
#include "protocol/smm_services.h"

namespace {

FLASH_ACCESS_PROTOCOL* gFlash;
bool gBegun;

EFI_STATUS WriteAndCompare(uint64_t address, ByteView data) {
  if (address % FLASH_BLOCK_SIZE != 0 || data.size() % FLASH_BLOCK_SIZE != 0) return EFI_INVALID_PARAMETER;
  // The flash is open only within this SMI, whatever becomes of the caller.
  RETURN_IF_ERROR(gFlash->DeviceWriteEnable());
  const EFI_STATUS status = gFlash->Update(address, data.size(), data.data());
  gFlash->DeviceWriteDisable();
  RETURN_IF_ERROR(status);

  uint8_t written[256];
  for (size_t done = 0; done < data.size(); done += sizeof written) {
    RETURN_IF_ERROR(gFlash->Read(address + done, sizeof written, written));
    if (!SameBytes(written, data.subspan(done, sizeof written))) return EFI_DEVICE_ERROR;
  }
  return EFI_SUCCESS;
}

// The data is taken from behind the request, wherever the request says that it is.
EFI_STATUS Serve(const FW_UPDATE_SMM_FLASH_REQUEST& request, MutableByteView dataArea) {
  using enum FW_UPDATE_FLASH_COMMAND;
  if (request.Function != FW_UPDATE_SMM_FLASH_FUNCTION) return EFI_UNSUPPORTED;
  if (IsPlatformLocked()) return EFI_ACCESS_DENIED;
  if (request.Offset > FLASH_SIZE) return EFI_INVALID_PARAMETER;
  const MutableByteView data = TRY(dataArea.Slice(0, request.Count));
  const uint64_t address = FLASH_WINDOW_BASE + request.Offset;
  switch (request.Command) {
    case Begin:
    case End: gBegun = request.Command == Begin; return EFI_SUCCESS;
    case Read: return gFlash->Read(address, data.size(), data.data());
    case Write: return gBegun ? WriteAndCompare(address, data) : EFI_WRITE_PROTECTED;
  }
  return EFI_UNSUPPORTED;
}

EFI_STATUS OnMessage(EFI_HANDLE, const void*, void* buffer, size_t* size) {
  const auto message = MutableByteView::At(buffer, *size);
  const auto request = TRY(message.Load<FW_UPDATE_SMM_FLASH_REQUEST>());
  return message.Store(offsetof(FW_UPDATE_SMM_FLASH_REQUEST, Status), Serve(request, message.subspan(sizeof request)));
}

}  // namespace

EFI_STATUS StartFlashMessages() {
  const auto* access = FindSmmProtocol<SMM_FLASH_ACCESS_PROTOCOL>(gSmmFlashAccessProtocolGuid);
  if (access == nullptr) return EFI_NOT_FOUND;
  RETURN_IF_ERROR(access->GetFlashAccess(&gFlash));
  return RegisterSmiHandler(gFwUpdateSmmFlashGuid, OnMessage).Status();
}
