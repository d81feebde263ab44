// Typed access to the protocol database, and the usual kinds of event.
#pragma once

#include "lib/module.h"
#include "lib/pool.h"

// Null when it is not installed.
template <typename Protocol>
Protocol* FindProtocol(const EFI_GUID& guid) {
  void* interface = nullptr;
  return IsError(gBS->LocateProtocol(&guid, nullptr, &interface)) ? nullptr : static_cast<Protocol*>(interface);
}

// For callers that pass the status on.
template <typename Protocol>
Result<Protocol*> LocateProtocol(const EFI_GUID& guid) {
  void* interface = nullptr;
  RETURN_IF_ERROR(gBS->LocateProtocol(&guid, nullptr, &interface));
  if (interface == nullptr) return Fail(EFI_NOT_FOUND);
  return static_cast<Protocol*>(interface);
}

template <typename Protocol>
Result<Protocol*> HandleProtocol(EFI_HANDLE handle, const EFI_GUID& guid) {
  void* interface = nullptr;
  RETURN_IF_ERROR(gBS->HandleProtocol(handle, &guid, &interface));
  return static_cast<Protocol*>(interface);
}

// Also true for a marker protocol, whose interface is null.
bool IsProtocolInstalled(const EFI_GUID& guid);

// Every handle that carries the protocol; none on failure.
PoolArray<EFI_HANDLE> HandlesWith(const EFI_GUID& guid);

// On the handle, which is created when it is null.
EFI_STATUS InstallProtocol(EFI_HANDLE& handle, const EFI_GUID& guid, const void* interface);
// On a new handle.
EFI_STATUS InstallProtocol(const EFI_GUID& guid, const void* interface);

// Calls back at each later installation of the protocol.
Result<EFI_EVENT> OnProtocolInstalled(const EFI_GUID& guid, EFI_EVENT_NOTIFY notify, void* context = nullptr,
                                      EFI_TPL tpl = TPL_CALLBACK);
Result<EFI_EVENT> OnEventGroup(const EFI_GUID& group, EFI_EVENT_NOTIFY notify, void* context = nullptr,
                               EFI_TPL tpl = TPL_CALLBACK);
EFI_STATUS SignalEventGroup(const EFI_GUID& group);

// Holds a task priority level for a scope.
class [[nodiscard]] RaisedTpl {
 public:
  explicit RaisedTpl(EFI_TPL tpl) : previous_(gBS->RaiseTPL(tpl)) {}
  RaisedTpl(const RaisedTpl&) = delete;
  RaisedTpl& operator=(const RaisedTpl&) = delete;
  ~RaisedTpl() { gBS->RestoreTPL(previous_); }

 private:
  EFI_TPL previous_;
};
