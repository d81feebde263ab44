// The way into SMM: an SMI either carries a message for a registered handler, or is some module's software SMI.
#include <algorithm>

#include "lib/protocols.h"
#include "platform/board/smi_port.h"
#include "platform/core/smm/services.h"
#include "protocol/smm_services.h"

namespace {

using SoftwareHandler = void (*)(SmiRegisters&);

constexpr uint8_t kCommunicateCommand = 0x00;
constexpr uint8_t kAnnounceCommand = 0x01;

struct MessageHandler {
  EFI_SMM_HANDLER_ENTRY_POINT2 Entry;  // null in a free slot
  EFI_GUID Type;
};

// What the outside leaves for the SMI that it is about to raise.
struct Doorstep {
  void* Buffer;  // a physical address
  size_t Size;
  EFI_STATUS Status;
  std::optional<EFI_GUID> Marker;
};

MessageHandler gMessageHandlers[16];
SoftwareHandler gSoftwareHandlers[UINT8_MAX + 1];
constinit Doorstep gDoorstep{};
bool gInSmi;

EFI_STATUS SmiManage(const EFI_GUID* type, const void* context, void* buffer, size_t* size) {
  for (MessageHandler& handler : gMessageHandlers) {
    if (handler.Entry != nullptr && type != nullptr && handler.Type == *type) {
      return handler.Entry(&handler, context, buffer, size);
    }
  }
  return EFI_NOT_FOUND;
}

EFI_STATUS SmiHandlerRegister(EFI_SMM_HANDLER_ENTRY_POINT2 entry, const EFI_GUID* type, EFI_HANDLE* handle) {
  if (entry == nullptr || type == nullptr || handle == nullptr) return EFI_INVALID_PARAMETER;
  MessageHandler* slot = std::ranges::find(gMessageHandlers, nullptr, &MessageHandler::Entry);
  if (slot == std::end(gMessageHandlers)) return EFI_OUT_OF_RESOURCES;
  *slot = {.Entry = entry, .Type = *type};
  *handle = slot;
  return EFI_SUCCESS;
}

EFI_STATUS SmiHandlerUnRegister(EFI_HANDLE handle) {
  for (MessageHandler& handler : gMessageHandlers) {
    if (&handler != handle) continue;
    handler = {};
    return EFI_SUCCESS;
  }
  return EFI_INVALID_PARAMETER;
}

EFI_STATUS RegisterSoftwareHandler(uint8_t command, SoftwareHandler handler) {
  if (handler == nullptr || gSoftwareHandlers[command] != nullptr) return EFI_INVALID_PARAMETER;
  gSoftwareHandlers[command] = handler;
  return EFI_SUCCESS;
}

EFI_STATUS Deliver(void* buffer, size_t& size) {
  if (size < sizeof(EFI_SMM_COMMUNICATE_HEADER)) return EFI_INVALID_PARAMETER;
  if (!IsOutsideSmram(buffer, size)) return EFI_ACCESS_DENIED;
  auto* header = static_cast<EFI_SMM_COMMUNICATE_HEADER*>(buffer);
  const EFI_GUID type = header->HeaderGuid;
  size_t length = size - sizeof(*header);
  const EFI_STATUS status = SmiManage(&type, nullptr, header + 1, &length);
  size = length + sizeof(*header);
  return status;
}

void OnCommunicate(SmiRegisters&) {
  if (void* buffer = std::exchange(gDoorstep.Buffer, nullptr)) gDoorstep.Status = Deliver(buffer, gDoorstep.Size);
}

void OnAnnounce(SmiRegisters&) {
  if (const auto marker = std::exchange(gDoorstep.Marker, std::nullopt)) InstallSmmProtocol(*marker, nullptr);
}

void OnSmi(SmiRegisters& registers) {
  const SoftwareHandler handler = gSoftwareHandlers[static_cast<uint8_t>(registers.Eax)];
  if (handler == nullptr || gInSmi) return;
  gInSmi = true;
  handler(registers);
  gInSmi = false;
}

void Raise(uint8_t command) {
  SmiRegisters registers = {.Eax = command};
  SoftwareSmi(SmiPort::kPort, registers);
}

EFI_STATUS Communicate(void* physical, const void* mapped, size_t* size) {
  if (physical == nullptr || mapped == nullptr) return EFI_INVALID_PARAMETER;
  if (gInSmi) return EFI_ACCESS_DENIED;
  const auto* header = static_cast<const EFI_SMM_COMMUNICATE_HEADER*>(mapped);
  gDoorstep = {.Buffer = physical,
               .Size = size != nullptr ? *size : sizeof(*header) + header->MessageLength,
               .Status = EFI_NO_RESPONSE};
  Raise(kCommunicateCommand);
  if (size != nullptr) *size = gDoorstep.Size;
  return gDoorstep.Status;
}

constexpr EFI_SMM_COMMUNICATION_PROTOCOL kCommunication = {
    [](const EFI_SMM_COMMUNICATION_PROTOCOL*, void* buffer, size_t* size) {
      return Communicate(buffer, buffer, size);
    }};
constexpr EFI_MM_COMMUNICATION2_PROTOCOL kCommunication2 = {
    [](const EFI_MM_COMMUNICATION2_PROTOCOL*, void* physical, void* mapped, size_t* size) {
      return Communicate(physical, mapped, size);
    }};
constexpr SOFTWARE_SMI_PROTOCOL kSoftwareSmi = {.Register = RegisterSoftwareHandler};

}  // namespace

bool IsInSmi() { return gInSmi; }

void AnnounceInSmm(const EFI_GUID& marker) {
  gDoorstep.Marker = marker;
  Raise(kAnnounceCommand);
}

EFI_STATUS StartDispatch() {
  gSmst->SmiManage = SmiManage;
  gSmst->SmiHandlerRegister = SmiHandlerRegister;
  gSmst->SmiHandlerUnRegister = SmiHandlerUnRegister;
  RegisterSoftwareHandler(kCommunicateCommand, OnCommunicate);
  RegisterSoftwareHandler(kAnnounceCommand, OnAnnounce);
  MmioWrite64(SmiPort::kHandlerRegister, reinterpret_cast<uintptr_t>(&OnSmi));

  RETURN_IF_ERROR(InstallSmmProtocol(gSoftwareSmiProtocolGuid, &kSoftwareSmi));
  RETURN_IF_ERROR(InstallProtocol(gEfiSmmCommunicationProtocolGuid, &kCommunication));
  return InstallProtocol(gEfiMmCommunication2ProtocolGuid, &kCommunication2);
}
