#include "lib/protocols.h"

bool IsProtocolInstalled(const EFI_GUID& guid) {
  void* interface = nullptr;
  return !IsError(gBS->LocateProtocol(&guid, nullptr, &interface));
}

PoolArray<EFI_HANDLE> HandlesWith(const EFI_GUID& guid) {
  size_t count = 0;
  EFI_HANDLE* handles = nullptr;
  if (IsError(gBS->LocateHandleBuffer(ByProtocol, &guid, nullptr, &count, &handles))) return {};
  return {handles, count};
}

EFI_STATUS InstallProtocol(EFI_HANDLE& handle, const EFI_GUID& guid, const void* interface) {
  return gBS->InstallProtocolInterface(&handle, &guid, EFI_NATIVE_INTERFACE, const_cast<void*>(interface));
}

EFI_STATUS InstallProtocol(const EFI_GUID& guid, const void* interface) {
  EFI_HANDLE handle = nullptr;
  return InstallProtocol(handle, guid, interface);
}

Result<EFI_EVENT> OnProtocolInstalled(const EFI_GUID& guid, EFI_EVENT_NOTIFY notify, void* context, EFI_TPL tpl) {
  EFI_EVENT event = nullptr;
  RETURN_IF_ERROR(gBS->CreateEvent(EVT_NOTIFY_SIGNAL, tpl, notify, context, &event));
  void* registration = nullptr;
  const EFI_STATUS status = gBS->RegisterProtocolNotify(&guid, event, &registration);
  if (!IsError(status)) return event;
  gBS->CloseEvent(event);
  return Fail(status);
}

Result<EFI_EVENT> OnEventGroup(const EFI_GUID& group, EFI_EVENT_NOTIFY notify, void* context, EFI_TPL tpl) {
  EFI_EVENT event = nullptr;
  RETURN_IF_ERROR(gBS->CreateEventEx(EVT_NOTIFY_SIGNAL, tpl, notify, context, &group, &event));
  return event;
}

EFI_STATUS SignalEventGroup(const EFI_GUID& group) {
  EFI_EVENT member = TRY(OnEventGroup(group, [](EFI_EVENT, void*) {}));
  gBS->SignalEvent(member);
  return gBS->CloseEvent(member);
}
