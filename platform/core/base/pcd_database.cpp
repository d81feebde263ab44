// The dynamic configuration values. A token comes into being when it is first set.
#include "lib/protocols.h"
#include "platform/core/base/services.h"
#include "uefi/pcd.h"

namespace {

struct Entry {
  size_t Token;
  std::span<uint8_t> Value;
};

constinit Entry gEntries[64] = {};
size_t gCount;

Entry* Find(size_t token) {
  for (Entry& entry : std::span(gEntries, gCount)) {
    if (entry.Token == token) return &entry;
  }
  return nullptr;
}

std::span<uint8_t> ValueOf(size_t token) {
  const Entry* entry = Find(token);
  return entry != nullptr ? entry->Value : std::span<uint8_t>();
}

EFI_STATUS SetBytes(size_t token, ByteView value) {
  Entry* entry = Find(token);
  if (entry == nullptr && gCount == std::size(gEntries)) return EFI_OUT_OF_RESOURCES;
  PoolBytes copy = TRY(PoolBytes::CopyOf(value));
  if (entry == nullptr) entry = &gEntries[gCount++];
  FreePool(entry->Value.data());
  *entry = {token, copy.Release()};
  return EFI_SUCCESS;
}

template <typename T>
T Get(size_t token) {
  uint64_t value = 0;
  CopyBytes(MutableBytesOf(value), ValueOf(token));
  return static_cast<T>(value);
}

template <typename T>
EFI_STATUS Set(size_t token, T value) {
  return SetBytes(token, BytesOf(value));
}

constexpr PCD_PROTOCOL kProtocol = {
    .SetSku = [](size_t) {},
    .Get8 = Get<uint8_t>,
    .Get16 = Get<uint16_t>,
    .Get32 = Get<uint32_t>,
    .Get64 = Get<uint64_t>,
    .GetPtr = [](size_t token) -> void* { return ValueOf(token).data(); },
    .GetBool = Get<bool>,
    .GetSize = [](size_t token) { return ValueOf(token).size(); },
    .Set8 = Set<uint8_t>,
    .Set16 = Set<uint16_t>,
    .Set32 = Set<uint32_t>,
    .Set64 = Set<uint64_t>,
    .SetPtr = [](size_t token, size_t* size, const void* value) { return SetBytes(token, ByteView::At(value, *size)); },
    .SetBool = Set<bool>,
};

}  // namespace

EFI_STATUS InstallPcdDatabase() { return InstallProtocol(gPcdProtocolGuid, &kProtocol); }
