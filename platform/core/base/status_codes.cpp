// Hands each status code to the registered listeners.
#include <algorithm>

#include "lib/protocols.h"
#include "platform/core/base/services.h"
#include "uefi/status_code.h"

namespace {

// A listener may unregister itself while it is called, so slots are emptied and never moved.
EFI_REPORT_STATUS_CODE gListeners[8];

EFI_STATUS Replace(EFI_REPORT_STATUS_CODE from, EFI_REPORT_STATUS_CODE to, EFI_STATUS otherwise) {
  EFI_REPORT_STATUS_CODE* slot = std::ranges::find(gListeners, from);
  if (slot == std::end(gListeners)) return otherwise;
  *slot = to;
  return EFI_SUCCESS;
}

EFI_STATUS Report(uint32_t type, uint32_t value, uint32_t instance, const EFI_GUID* caller,
                  const EFI_STATUS_CODE_DATA* data) {
  for (const EFI_REPORT_STATUS_CODE listener : gListeners) {
    if (listener != nullptr) listener(type, value, instance, caller, data);
  }
  return EFI_SUCCESS;
}

constexpr EFI_STATUS_CODE_RUNTIME_PROTOCOL kReporter = {Report};
constexpr EFI_RSC_HANDLER_PROTOCOL kRouter = {
    .Register = [](EFI_REPORT_STATUS_CODE listener,
                   EFI_TPL) { return Replace(nullptr, listener, EFI_OUT_OF_RESOURCES); },
    .Unregister = [](EFI_REPORT_STATUS_CODE listener) { return Replace(listener, nullptr, EFI_NOT_FOUND); },
};

}  // namespace

EFI_STATUS InstallStatusCodes() {
  RETURN_IF_ERROR(InstallProtocol(gEfiRscHandlerProtocolGuid, &kRouter));
  return InstallProtocol(gEfiStatusCodeRuntimeProtocolGuid, &kReporter);
}
