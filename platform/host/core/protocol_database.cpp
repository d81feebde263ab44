#include "platform/host/core/protocol_database.h"

#include <algorithm>

#include "lib/device_path.h"
#include "platform/host/core/interface.h"

namespace host {

bool ProtocolDatabase::IsHandle(EFI_HANDLE handle) const {
  return std::ranges::find(installed_, handle, &Installation::Handle) != installed_.end();
}

ProtocolDatabase::Installation* ProtocolDatabase::Find(EFI_HANDLE handle, const EFI_GUID& protocol) {
  const auto found = std::ranges::find_if(
      installed_, [&](const Installation& entry) { return entry.Handle == handle && entry.Protocol == protocol; });
  return found != installed_.end() ? &*found : nullptr;
}

void ProtocolDatabase::Notify(const EFI_GUID& protocol) {
  // Held back until the walk is over, since a notification may close its event.
  const EFI_TPL tpl = events_.RaiseTpl(TPL_HIGH_LEVEL);
  for (const Registration& registration : registrations_) {
    if (registration.Protocol == protocol) events_.SignalEvent(registration.Event);
  }
  events_.RestoreTpl(tpl);
}

EFI_STATUS ProtocolDatabase::InstallAll(EFI_HANDLE* handle, std::span<const Pair> pairs) {
  if (handle == nullptr || (*handle != nullptr && !IsHandle(*handle))) return EFI_INVALID_PARAMETER;
  for (const Pair& pair : pairs) {
    if (pair.Protocol == nullptr || Find(*handle, *pair.Protocol) != nullptr) return EFI_INVALID_PARAMETER;
  }
  if (*handle == nullptr) *handle = &handles_.emplace_back();
  const EFI_TPL tpl = events_.RaiseTpl(TPL_HIGH_LEVEL);
  for (const Pair& pair : pairs) {
    installed_.emplace_back(*handle, *pair.Protocol, pair.Interface, ++serial_);
    Notify(*pair.Protocol);
  }
  events_.RestoreTpl(tpl);
  return EFI_SUCCESS;
}

EFI_STATUS ProtocolDatabase::UninstallAll(EFI_HANDLE handle, std::span<const Pair> pairs) {
  for (const Pair& pair : pairs) {
    const Installation* entry = Find(handle, *pair.Protocol);
    if (entry == nullptr || entry->Interface != pair.Interface) return EFI_INVALID_PARAMETER;
  }
  for (const Pair& pair : pairs) Uninstall(handle, pair.Protocol, pair.Interface);
  return EFI_SUCCESS;
}

EFI_HANDLE ProtocolDatabase::Publish(std::initializer_list<Pair> pairs) {
  EFI_HANDLE handle = nullptr;
  InstallAll(&handle, pairs);
  return handle;
}

EFI_STATUS ProtocolDatabase::Install(EFI_HANDLE* handle, const EFI_GUID* protocol, EFI_INTERFACE_TYPE type,
                                     const void* interface) {
  if (type != EFI_NATIVE_INTERFACE) return EFI_INVALID_PARAMETER;
  const Pair pair{.Protocol = protocol, .Interface = const_cast<void*>(interface)};
  return InstallAll(handle, {&pair, 1});
}

EFI_STATUS ProtocolDatabase::Uninstall(EFI_HANDLE handle, const EFI_GUID* protocol, const void* interface) {
  if (protocol == nullptr || !IsHandle(handle)) return EFI_INVALID_PARAMETER;
  const Installation* entry = Find(handle, *protocol);
  if (entry == nullptr || entry->Interface != interface) return EFI_NOT_FOUND;
  installed_.erase(installed_.begin() + (entry - installed_.data()));
  return EFI_SUCCESS;
}

EFI_STATUS ProtocolDatabase::Reinstall(EFI_HANDLE handle, const EFI_GUID* protocol, const void* old,
                                       const void* interface) {
  if (const EFI_STATUS status = Uninstall(handle, protocol, old); status != EFI_SUCCESS) return status;
  installed_.emplace_back(handle, *protocol, const_cast<void*>(interface), ++serial_);
  Notify(*protocol);
  return EFI_SUCCESS;
}

EFI_STATUS ProtocolDatabase::RegisterNotify(const EFI_GUID* protocol, EFI_EVENT event, void** registration) {
  if (protocol == nullptr || event == nullptr || registration == nullptr) return EFI_INVALID_PARAMETER;
  // A new registration also gets to see what was installed before it.
  *registration = &registrations_.emplace_back(*protocol, event, 0);
  return EFI_SUCCESS;
}

void ProtocolDatabase::ForgetEvent(EFI_EVENT event) {
  registrations_.remove_if([event](const Registration& registration) { return registration.Event == event; });
}

const ProtocolDatabase::Installation* ProtocolDatabase::NextFor(void* registration) const {
  const auto* wanted = static_cast<const Registration*>(registration);
  const auto found = std::ranges::find_if(installed_, [wanted](const Installation& entry) {
    return entry.Protocol == wanted->Protocol && entry.Serial > wanted->LastSeen;
  });
  return found != installed_.end() ? &*found : nullptr;
}

EFI_STATUS ProtocolDatabase::HandleProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface) {
  if (protocol == nullptr || interface == nullptr || !IsHandle(handle)) return EFI_INVALID_PARAMETER;
  const Installation* entry = Find(handle, *protocol);
  *interface = entry != nullptr ? entry->Interface : nullptr;
  return entry != nullptr ? EFI_SUCCESS : EFI_UNSUPPORTED;
}

EFI_STATUS ProtocolDatabase::OpenProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, void** interface,
                                          EFI_HANDLE /*agent*/, EFI_HANDLE /*controller*/, uint32_t attributes) {
  void* unwanted = nullptr;
  return HandleProtocol(handle, protocol, attributes == EFI_OPEN_PROTOCOL_TEST_PROTOCOL ? &unwanted : interface);
}

EFI_STATUS ProtocolDatabase::CloseProtocol(EFI_HANDLE handle, const EFI_GUID* protocol, EFI_HANDLE agent,
                                           EFI_HANDLE /*controller*/) {
  if (protocol == nullptr || !IsHandle(handle) || !IsHandle(agent)) return EFI_INVALID_PARAMETER;
  return Find(handle, *protocol) != nullptr ? EFI_SUCCESS : EFI_NOT_FOUND;
}

EFI_STATUS ProtocolDatabase::LocateProtocol(const EFI_GUID* protocol, void* registration, void** interface) {
  if (protocol == nullptr || interface == nullptr) return EFI_INVALID_PARAMETER;
  Registration fromTheStart{.Protocol = *protocol, .Event = nullptr, .LastSeen = 0};
  auto* search = registration != nullptr ? static_cast<Registration*>(registration) : &fromTheStart;
  const Installation* entry = NextFor(search);
  *interface = entry != nullptr ? entry->Interface : nullptr;
  if (entry == nullptr) return EFI_NOT_FOUND;
  search->LastSeen = entry->Serial;
  return EFI_SUCCESS;
}

EFI_STATUS ProtocolDatabase::LocateHandle(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol, void* registration,
                                          size_t* size, EFI_HANDLE* handles) {
  if (type > ByProtocol || (type == ByProtocol && protocol == nullptr) ||
      (type == ByRegisterNotify && registration == nullptr)) {
    return EFI_INVALID_PARAMETER;
  }
  const Installation* next = type == ByRegisterNotify ? NextFor(registration) : nullptr;
  std::vector<EFI_HANDLE> found;
  for (const Installation& entry : installed_) {
    const bool matches = type == AllHandles || &entry == next || (type == ByProtocol && entry.Protocol == *protocol);
    if (matches && std::ranges::count(found, entry.Handle) == 0) found.push_back(entry.Handle);
  }
  if (found.empty()) return EFI_NOT_FOUND;
  const EFI_STATUS status = NegotiateSize(size, found.size() * sizeof(EFI_HANDLE), handles);
  if (status != EFI_SUCCESS) return status;
  std::ranges::copy(found, handles);
  if (next != nullptr) static_cast<Registration*>(registration)->LastSeen = next->Serial;
  return EFI_SUCCESS;
}

EFI_STATUS ProtocolDatabase::LocateHandleBuffer(EFI_LOCATE_SEARCH_TYPE type, const EFI_GUID* protocol,
                                                void* registration, size_t* count, EFI_HANDLE** handles) {
  if (count == nullptr || handles == nullptr) return EFI_INVALID_PARAMETER;
  *count = 0;
  *handles = nullptr;
  size_t size = 0;
  const EFI_STATUS status = LocateHandle(type, protocol, registration, &size, nullptr);
  if (status != EFI_BUFFER_TOO_SMALL) return status;
  void* buffer = nullptr;
  if (pool_.AllocatePool(EfiBootServicesData, size, &buffer) != EFI_SUCCESS) return EFI_OUT_OF_RESOURCES;
  *handles = static_cast<EFI_HANDLE*>(buffer);
  *count = size / sizeof(EFI_HANDLE);
  return LocateHandle(type, protocol, registration, &size, *handles);
}

// Finds the handle whose own path is the longest beginning of `*path`, and leaves the rest there.
EFI_STATUS ProtocolDatabase::LocateDevicePath(const EFI_GUID* protocol, EFI_DEVICE_PATH_PROTOCOL** path,
                                              EFI_HANDLE* device) {
  if (protocol == nullptr || path == nullptr || *path == nullptr || device == nullptr) return EFI_INVALID_PARAMETER;
  const ByteView wanted = DevicePathNodes(*path);
  std::optional<size_t> longest;
  for (const Installation& entry : installed_) {
    if (entry.Protocol != gEfiDevicePathProtocolGuid || Find(entry.Handle, *protocol) == nullptr) continue;
    const ByteView own = DevicePathNodes(static_cast<const EFI_DEVICE_PATH_PROTOCOL*>(entry.Interface));
    if (own.size() > longest && own.size() <= wanted.size() && SameBytes(own, wanted.first(own.size()))) {
      longest = own.size();
      *device = entry.Handle;
    }
  }
  if (!longest) return EFI_NOT_FOUND;
  *path = reinterpret_cast<EFI_DEVICE_PATH_PROTOCOL*>(reinterpret_cast<uint8_t*>(*path) + *longest);
  return EFI_SUCCESS;
}

}  // namespace host
