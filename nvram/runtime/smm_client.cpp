#include "nvram/runtime/smm_client.h"

#include <algorithm>
#include <utility>

#include "lib/protocols.h"
#include "nvram/runtime/front_end.h"
#include "nvram/runtime/smm_channel.h"
#include "nvram/services/read.h"
#include "nvram/smm_messages.h"
#include "uefi/status_code.h"

namespace {

// The boot manager is about to start an option.
constexpr uint32_t kProgressBootSignal = 0x03090002;

constinit const EFI_RSC_HANDLER_PROTOCOL* gStatusCodes = nullptr;
constinit EFI_EVENT gLeaveStatusCodes = nullptr;

// Answers the name's size, or `tooLong` when it does not fit.
Result<size_t> PutName(MutableByteView body, const char16_t* name, EFI_STATUS tooLong) {
  const size_t size = NvramNameSize(name, body.size());
  if (size > body.size()) return Fail(tooLong);
  CopyMem(body.data(), name, size);
  return size;
}

// A reply that says how much room the answer needs carries more than its status.
bool IsAnswer(EFI_STATUS status) { return !IsError(status) || status == EFI_BUFFER_TOO_SMALL; }

void Notify(NVRAM_SMM_FUNCTION function) {
  const SmmMessage<uint64_t> message;
  message.Fields = function;
  message.Send();
}

EFI_STATUS NvramRtStatusCodeListener(uint32_t type, uint32_t value, uint32_t, const EFI_GUID*,
                                     const EFI_STATUS_CODE_DATA*) {
  if ((type & EFI_STATUS_CODE_TYPE_MASK) != EFI_PROGRESS_CODE || value != kProgressBootSignal) return EFI_UNSUPPORTED;
  if (gLeaveStatusCodes == nullptr) return EFI_SUCCESS;  // told once already
  gBS->SignalEvent(std::exchange(gLeaveStatusCodes, nullptr));
  Notify(NVRAM_SMM_FN_READY_TO_BOOT_SIGNAL);
  return EFI_SUCCESS;
}

// A router may still walk its list when a listener returns, and some free the entry of one that unregisters then. So
// the listener leaves from an event of its own, which runs only once the router has called it.
void LeaveStatusCodes(EFI_EVENT event, void*) {
  gBS->CloseEvent(event);
  gStatusCodes->Unregister(NvramRtStatusCodeListener);
}

Result<VAR_CHECK_VARIABLE_PROPERTY> ExchangeProperty(NVRAM_SMM_FUNCTION function, const char16_t* name,
                                                     const EFI_GUID* guid,
                                                     const VAR_CHECK_VARIABLE_PROPERTY& property) {
  if (name == nullptr || name[0] == u'\0' || guid == nullptr) return Fail(EFI_INVALID_PARAMETER);
  const SmmMessage<NVRAM_SMM_PROPERTY_MESSAGE> message;
  const size_t nameSize = TRY(PutName(message.Body, name, EFI_OUT_OF_RESOURCES));
  message.Fields = {.Function = function, .Guid = *guid, .NameSize = nameSize, .Property = property};
  RETURN_IF_ERROR(message.Send(nameSize));
  return message.Fields.Property;
}

}  // namespace

EFI_STATUS NvramRtSwitchToSmm() {
  RETURN_IF_ERROR(NvramRtOpenSmmChannel());
  gStatusCodes = FindProtocol<EFI_RSC_HANDLER_PROTOCOL>(gEfiRscHandlerProtocolGuid);
  if (gStatusCodes != nullptr &&
      !IsError(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, TPL_CALLBACK, LeaveStatusCodes, nullptr, &gLeaveStatusCodes))) {
    gStatusCodes->Register(NvramRtStatusCodeListener, TPL_CALLBACK);
  }
  NvramRtInstallLockProtocols();
  return EFI_SUCCESS;
}

EFI_STATUS NvramRtSmmGetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t* attributes, size_t* dataSize,
                                 void* data) {
  if (!NvramAreGetArgumentsValid(name, guid, dataSize, data)) return EFI_INVALID_PARAMETER;
  const SmmMessage<NVRAM_SMM_VARIABLE_MESSAGE> message;
  const size_t nameSize = TRY(PutName(message.Body, name, EFI_NOT_FOUND));
  const size_t room = std::min(*dataSize, message.Body.size() - nameSize);
  message.Fields = {.Function = NVRAM_SMM_FN_GET_VARIABLE, .Guid = *guid, .NameSize = nameSize, .DataSize = room};

  const EFI_STATUS status = message.Send(nameSize + room);
  if (!IsAnswer(status)) return status;
  *dataSize = message.Fields.DataSize;
  if (attributes != nullptr) *attributes = static_cast<uint32_t>(message.Fields.Attributes);
  if (!IsError(status)) CopyMem(data, message.Body.data() + nameSize, *dataSize);
  return status;
}

EFI_STATUS NvramRtSmmGetNextVariableName(size_t* nameSize, char16_t* name, EFI_GUID* guid) {
  if (nameSize == nullptr || name == nullptr || guid == nullptr) return EFI_INVALID_PARAMETER;
  if (NvramNameSize(name, *nameSize) > *nameSize) return EFI_INVALID_PARAMETER;
  const SmmMessage<NVRAM_SMM_NAME_MESSAGE> message;
  const size_t currentSize = TRY(PutName(message.Body, name, EFI_NOT_FOUND));
  const size_t room = std::min(*nameSize, message.Body.size() - currentSize);
  message.Fields = {.Function = NVRAM_SMM_FN_GET_NEXT_VARIABLE_NAME, .NameSize = room, .Guid = *guid};

  const EFI_STATUS status = message.Send(room);
  if (!IsAnswer(status)) return status;
  *nameSize = message.Fields.NameSize;
  if (!IsError(status)) {
    CopyMem(name, message.Body.data(), *nameSize);
    *guid = message.Fields.Guid;
  }
  return status;
}

EFI_STATUS NvramRtSmmSetVariable(const char16_t* name, const EFI_GUID* guid, uint32_t attributes, size_t dataSize,
                                 const void* data) {
  if (name == nullptr || guid == nullptr || (dataSize != 0 && data == nullptr)) return EFI_INVALID_PARAMETER;
  const SmmMessage<NVRAM_SMM_VARIABLE_MESSAGE> message;
  const size_t nameSize = TRY(PutName(message.Body, name, EFI_OUT_OF_RESOURCES));
  if (!message.Body.Holds(nameSize, dataSize)) return EFI_OUT_OF_RESOURCES;
  CopyMem(message.Body.data() + nameSize, data, dataSize);
  message.Fields = {.Function = NVRAM_SMM_FN_SET_VARIABLE,
                    .Guid = *guid,
                    .Attributes = attributes,
                    .NameSize = nameSize,
                    .DataSize = dataSize};
  return message.Send(nameSize + dataSize);
}

EFI_STATUS NvramRtSmmQueryVariableInfo(uint32_t attributes, uint64_t* maximumStorage, uint64_t* remainingStorage,
                                       uint64_t* maximumVariableSize) {
  if (attributes == 0 || maximumStorage == nullptr || remainingStorage == nullptr || maximumVariableSize == nullptr) {
    return EFI_INVALID_PARAMETER;
  }
  const SmmMessage<NVRAM_SMM_QUERY_MESSAGE> message;
  message.Fields = {.Function = NVRAM_SMM_FN_QUERY_VARIABLE_INFO, .Attributes = attributes};
  RETURN_IF_ERROR(message.Send());
  *maximumStorage = message.Fields.MaximumStorage;
  *remainingStorage = message.Fields.RemainingStorage;
  *maximumVariableSize = message.Fields.MaximumVariableSize;
  return EFI_SUCCESS;
}

void NvramRtSmmReadyToBoot() { Notify(NVRAM_SMM_FN_READY_TO_BOOT_SIGNAL); }

void NvramRtSmmExitBootServices() { Notify(NVRAM_SMM_FN_EXIT_BOOT_SERVICES); }

EFI_STATUS NvramRtSmmEnterPreBootPhase(uint8_t phase) {
  const SmmMessage<NVRAM_SMM_PHASE_MESSAGE> message;
  message.Fields = {.Function = NVRAM_SMM_FN_PRE_BOOT_PHASE, .Phase = phase};
  return message.Send();
}

EFI_STATUS NvramRtSmmAdvanceHighCount(uint32_t* high) {
  const SmmMessage<NVRAM_SMM_COUNT_MESSAGE> message;
  message.Fields = {.Function = NVRAM_SMM_FN_ADVANCE_HIGH_COUNT, .HighCount = 0};
  RETURN_IF_ERROR(message.Send());
  *high = static_cast<uint32_t>(message.Fields.HighCount);
  return EFI_SUCCESS;
}

EFI_STATUS NvramRtRequestVariableLock(const EDKII_VARIABLE_LOCK_PROTOCOL*, const char16_t* name, const EFI_GUID* guid) {
  if (name == nullptr || guid == nullptr) return EFI_INVALID_PARAMETER;
  const SmmMessage<NVRAM_SMM_NAME_MESSAGE> message;
  const size_t nameSize = TRY(PutName(message.Body, name, EFI_OUT_OF_RESOURCES));
  message.Fields = {.Function = NVRAM_SMM_FN_LOCK_VARIABLE, .NameSize = nameSize, .Guid = *guid};
  return message.Send(nameSize);
}

// SMM cannot call a handler that lies outside it.
EFI_STATUS NvramRtRegisterCheckHandlerStub(EFI_SET_VARIABLE) { return EFI_UNSUPPORTED; }

EFI_STATUS NvramRtSmmPropertySet(const char16_t* name, const EFI_GUID* guid,
                                 const VAR_CHECK_VARIABLE_PROPERTY* property) {
  if (gFrontEnd.ReadyToLock) return EFI_ACCESS_DENIED;
  if (property == nullptr) return EFI_INVALID_PARAMETER;
  return ExchangeProperty(NVRAM_SMM_FN_PROPERTY_SET, name, guid, *property).Status();
}

EFI_STATUS NvramRtSmmPropertyGet(const char16_t* name, const EFI_GUID* guid, VAR_CHECK_VARIABLE_PROPERTY* property) {
  if (property == nullptr) return EFI_INVALID_PARAMETER;
  *property = TRY(ExchangeProperty(NVRAM_SMM_FN_PROPERTY_GET, name, guid, {}));
  return EFI_SUCCESS;
}
