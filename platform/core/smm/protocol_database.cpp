// SMM's own protocol database, which nothing outside can reach.
#include <algorithm>

#include "platform/core/smm/services.h"

namespace {

struct Installation {
  EFI_HANDLE Handle;  // null in a free slot
  EFI_GUID Protocol;
  void* Interface;
};

struct Watcher {
  EFI_SMM_NOTIFY_FN Notify;  // null in a free slot
  EFI_GUID Protocol;
};

Installation gInstallations[48];
Watcher gWatchers[16];
uint64_t gLastHandle;

// On any handle when `handle` is null.
Installation* Find(EFI_HANDLE handle, const EFI_GUID& protocol) {
  Installation* found = std::ranges::find_if(gInstallations, [&](const Installation& entry) {
    return entry.Handle != nullptr && entry.Protocol == protocol && (handle == nullptr || entry.Handle == handle);
  });
  return found != std::end(gInstallations) ? found : nullptr;
}

EFI_STATUS Install(EFI_HANDLE* handle, const EFI_GUID* protocol, EFI_INTERFACE_TYPE, void* interface) {
  if (handle == nullptr || protocol == nullptr) return EFI_INVALID_PARAMETER;
  if (*handle != nullptr && Find(*handle, *protocol) != nullptr) return EFI_INVALID_PARAMETER;
  Installation* slot = std::ranges::find(gInstallations, nullptr, &Installation::Handle);
  if (slot == std::end(gInstallations)) return EFI_OUT_OF_RESOURCES;

  if (*handle == nullptr) *handle = PointerAt(++gLastHandle);
  *slot = {.Handle = *handle, .Protocol = *protocol, .Interface = interface};
  for (const Watcher& watcher : gWatchers) {
    if (watcher.Notify != nullptr && watcher.Protocol == *protocol) watcher.Notify(protocol, interface, *handle);
  }
  return EFI_SUCCESS;
}

EFI_STATUS Uninstall(EFI_HANDLE handle, const EFI_GUID* protocol, void* interface) {
  if (handle == nullptr || protocol == nullptr) return EFI_INVALID_PARAMETER;
  Installation* found = Find(handle, *protocol);
  if (found == nullptr || found->Interface != interface) return EFI_NOT_FOUND;
  *found = {};
  return EFI_SUCCESS;
}

EFI_STATUS Locate(const EFI_GUID* protocol, void*, void** interface) {
  if (protocol == nullptr || interface == nullptr) return EFI_INVALID_PARAMETER;
  const Installation* found = Find(nullptr, *protocol);
  *interface = found != nullptr ? found->Interface : nullptr;
  return found != nullptr ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS RegisterNotify(const EFI_GUID* protocol, EFI_SMM_NOTIFY_FN notify, void** registration) {
  if (protocol == nullptr || registration == nullptr) return EFI_INVALID_PARAMETER;
  for (Watcher& watcher : gWatchers) {
    if (notify != nullptr ? watcher.Notify != nullptr : &watcher != *registration) continue;
    watcher = {.Notify = notify, .Protocol = *protocol};
    *registration = &watcher;
    return EFI_SUCCESS;
  }
  return notify != nullptr ? EFI_OUT_OF_RESOURCES : EFI_NOT_FOUND;
}

}  // namespace

void StartProtocolDatabase() {
  gSmst->SmmInstallProtocolInterface = Install;
  gSmst->SmmUninstallProtocolInterface = Uninstall;
  gSmst->SmmLocateProtocol = Locate;
  gSmst->SmmRegisterProtocolNotify = RegisterNotify;
}
