#include "lib/status_code.h"

#include "lib/protocols.h"

EFI_STATUS ReportStatusCode(uint32_t type, uint32_t value, const EFI_GUID* caller) {
  const auto* service = FindProtocol<EFI_STATUS_CODE_RUNTIME_PROTOCOL>(gEfiStatusCodeRuntimeProtocolGuid);
  return service != nullptr ? service->ReportStatusCode(type, value, 0, caller, nullptr) : EFI_UNSUPPORTED;
}
