// Handles, the protocols on them, and notifications of new ones. No driver here follows the driver-binding model, so
// opening a protocol is not tracked.
#pragma once

#include <list>
#include <span>
#include <vector>

#include "platform/host/core/events.h"
#include "platform/host/core/pool_allocator.h"

namespace host {

class ProtocolDatabase {
 public:
  struct Pair {
    const EFI_GUID* Protocol;
    void* Interface;
  };

  ProtocolDatabase(Events& events, PoolAllocator& pool) : events_(events), pool_(pool) {}

  // All or nothing. Notifications run once all are installed.
  EFI_STATUS InstallAll(EFI_HANDLE* handle, std::span<const Pair> pairs);
  EFI_STATUS UninstallAll(EFI_HANDLE handle, std::span<const Pair> pairs);
  // For the core's own protocols, on a new handle.
  EFI_HANDLE Publish(std::initializer_list<Pair> pairs);

  EFI_STATUS Install(EFI_HANDLE* handle, const EFI_GUID* protocol, EFI_INTERFACE_TYPE type, const void* interface);
  EFI_STATUS Reinstall(EFI_HANDLE handle, const EFI_GUID* protocol, const void* old, const void* interface);
  EFI_STATUS Uninstall(EFI_HANDLE handle, const EFI_GUID* protocol, const void* interface);
  EFI_STATUS RegisterNotify(const EFI_GUID* protocol, EFI_EVENT event, void** registration);
  void ForgetEvent(EFI_EVENT event);

  EFI_STATUS HandleProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface);
  EFI_STATUS OpenProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface, EFI_HANDLE agent,
                          EFI_HANDLE controller, uint32_t attributes);
  EFI_STATUS CloseProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, EFI_HANDLE agent, EFI_HANDLE controller);
  EFI_STATUS LocateProtocol(const EFI_GUID* protocol, void* registration, void** interface);
  EFI_STATUS LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* registration, size_t* size,
                          EFI_HANDLE* handles);
  EFI_STATUS LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* registration,
                                size_t* count, EFI_HANDLE** handles);
  EFI_STATUS LocateDevicePath(const EFI_GUID* protocol, EFI_DEVICE_PATH_PROTOCOL** path, EFI_HANDLE* device);

 private:
  struct Installation {
    EFI_HANDLE Handle;
    EFI_GUID Protocol;
    void* Interface;
    uint64_t Serial;
  };

  struct Registration {
    EFI_GUID Protocol;
    EFI_EVENT Event;
    uint64_t LastSeen;
  };

  bool IsHandle(EFI_HANDLE handle) const;
  Installation* Find(EFI_HANDLE handle, const EFI_GUID& protocol);
  const Installation* NextFor(void* registration) const;
  void Notify(const EFI_GUID& protocol);

  Events& events_;
  PoolAllocator& pool_;
  std::list<char> handles_;  // a handle is the address of an element, and is valid while it carries a protocol
  std::vector<Installation> installed_;  // oldest first
  std::list<Registration> registrations_;
  uint64_t serial_ = 0;
};

}  // namespace host
