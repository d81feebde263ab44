#include "fw_update/write/smm_flash.h"

#include <utility>

#include "lib/protocols.h"
#include "record/fw_update_smm.h"

namespace {

// In memory that SMM accepts messages from.
constinit FW_UPDATE_SMM_FLASH_MESSAGE* gMessage = nullptr;

// A write that comes before any page or launch call still has one.
Result<FW_UPDATE_SMM_FLASH_MESSAGE*> Message() {
  if (gMessage == nullptr) RETURN_IF_ERROR(FwUpdateRenewSmmMessage());
  return gMessage;
}

// The protocol is looked for only once.
Result<const EFI_SMM_COMMUNICATION_PROTOCOL*> Communication() {
  static const EFI_SMM_COMMUNICATION_PROTOCOL* protocol;
  static bool searched;
  if (!std::exchange(searched, true)) {
    protocol = TRY(LocateProtocol<EFI_SMM_COMMUNICATION_PROTOCOL>(gEfiSmmCommunicationProtocolGuid));
  }
  if (protocol == nullptr) return Fail(EFI_NOT_AVAILABLE_YET);
  return protocol;
}

// The request is filled in already; the header and the preset status are added here.
EFI_STATUS FwUpdateSmmCommunicate(FW_UPDATE_SMM_FLASH_MESSAGE& message) {
  const EFI_SMM_COMMUNICATION_PROTOCOL* communication = TRY(Communication());
  message.Header = {.HeaderGuid = gFwUpdateSmmFlashGuid, .MessageLength = sizeof message.Request};
  message.Request.Function = FW_UPDATE_SMM_FLASH_FUNCTION;
  message.Request.Status = EFI_NOT_AVAILABLE_YET;
  size_t size = sizeof message;
  RETURN_IF_ERROR(communication->Communicate(communication, &message, &size));
  return message.Request.Status;
}

EFI_STATUS FwUpdateSmmFlashCommand(FW_UPDATE_FLASH_COMMAND command, uint32_t offset = 0, size_t count = 0) {
  FW_UPDATE_SMM_FLASH_MESSAGE& message = *TRY(Message());
  message.Request = {.Offset = offset, .Count = count, .DataAddress = AddressOf(message.Data), .Command = command};
  return FwUpdateSmmCommunicate(message);
}

}  // namespace

EFI_STATUS FwUpdateRenewSmmMessage() {
  FW_UPDATE_SMM_FLASH_MESSAGE* renewed =
      TRY(PoolPtr<FW_UPDATE_SMM_FLASH_MESSAGE>::Allocate(EfiRuntimeServicesData)).Release();
  FreePool(std::exchange(gMessage, renewed));
  return EFI_SUCCESS;
}

EFI_STATUS FwUpdateSmmBegin() { return FwUpdateSmmFlashCommand(FW_UPDATE_FLASH_COMMAND::Begin); }
EFI_STATUS FwUpdateSmmEnd() { return FwUpdateSmmFlashCommand(FW_UPDATE_FLASH_COMMAND::End); }

EFI_STATUS FwUpdateSmmRead(uint32_t offset, MutableByteView buffer) {
  RETURN_IF_ERROR(FwUpdateSmmFlashCommand(FW_UPDATE_FLASH_COMMAND::Read, offset, buffer.size()));
  CopyBytes(buffer, TRY(Message())->Data);
  return EFI_SUCCESS;
}

EFI_STATUS FwUpdateSmmWrite(uint32_t offset, ByteView data) {
  return FwUpdateSmmFlashCommand(FW_UPDATE_FLASH_COMMAND::Write, offset, CopyBytes(TRY(Message())->Data, data));
}
