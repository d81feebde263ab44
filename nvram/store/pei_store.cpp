#include "nvram/store/pei_store.h"

#include <algorithm>

#include "lib/hob.h"

namespace {

constexpr uint8_t kStoreFormatted = 0x5A;
constexpr uint8_t kStoreHealthy = 0xFE;
constexpr uint16_t kVariableStartId = 0x55AA;
constexpr uint8_t kVariableAdded = 0x3F;

struct [[gnu::packed]] StoreHeader {
  EFI_GUID Signature;
  uint32_t Size;
  uint8_t Format;
  uint8_t State;
  uint8_t Reserved[6];
};
static_assert(sizeof(StoreHeader) == 28);

// A variable's header is these two parts, with the authentication fields between them in an authenticated store.
struct [[gnu::packed]] HeaderStart {
  uint16_t StartId;
  uint8_t State;
  uint8_t Reserved;
  uint32_t Attributes;
};

struct [[gnu::packed]] HeaderEnd {
  uint32_t NameSize;
  uint32_t DataSize;
  EFI_GUID VendorGuid;
};

constexpr size_t kPlainHeaderSize = sizeof(HeaderStart) + sizeof(HeaderEnd);
constexpr size_t kAuthenticatedHeaderSize = 60;

constexpr size_t AlignVariable(size_t offset) { return AlignUp(offset, sizeof(uint32_t)); }

bool IsEdk2VariableStoreHeader(const StoreHeader& header) {
  const EFI_GUID signature = header.Signature;
  return (signature == gEfiAuthenticatedVariableGuid || signature == gEfiVariableGuid) &&
         header.Format == kStoreFormatted && header.State == kStoreHealthy;
}

bool IsUnwritten(const HeaderStart& start, const HeaderEnd& end) {
  return start.State == UINT8_MAX || start.Attributes == UINT32_MAX || end.NameSize == UINT32_MAX ||
         end.DataSize == UINT32_MAX;
}

}  // namespace

std::optional<PeiVariableStore> NvramFindPeiVariableStoreHob() {
  for (const bool authenticated : {true, false}) {
    const Result<MutableByteView> bytes = FindGuidHob(authenticated ? gEfiAuthenticatedVariableGuid : gEfiVariableGuid);
    if (bytes) return PeiVariableStore{.Bytes = *bytes, .Authenticated = authenticated};
  }
  return std::nullopt;
}

Result<PeiVariableReader> PeiVariableReader::Open(const PeiVariableStore& store) {
  if (store.Bytes.size() < sizeof(StoreHeader)) return Fail(EFI_INVALID_PARAMETER);
  const auto& header = *reinterpret_cast<const StoreHeader*>(store.Bytes.data());
  if (!IsEdk2VariableStoreHeader(header)) return Fail(EFI_INVALID_PARAMETER);
  const ByteView used(store.Bytes.data(), std::min(AlignVariable(header.Size), store.Bytes.size()));
  return PeiVariableReader({.Bytes = used, .Authenticated = store.Authenticated}, AlignVariable(sizeof(header)));
}

std::optional<PeiVariable> PeiVariableReader::Next() {
  const size_t headerSize = store_.Authenticated ? kAuthenticatedHeaderSize : kPlainHeaderSize;
  while (offset_ + headerSize <= store_.Bytes.size()) {
    const uint8_t* name = store_.Bytes.data() + offset_ + headerSize;
    const auto& start = *reinterpret_cast<const HeaderStart*>(name - headerSize);
    const auto& end = *reinterpret_cast<const HeaderEnd*>(name - sizeof(HeaderEnd));
    const bool unwritten = IsUnwritten(start, end);
    const size_t dataEnd = offset_ + headerSize + (unwritten ? 0 : size_t{end.NameSize} + end.DataSize);
    if (start.StartId != kVariableStartId || dataEnd > store_.Bytes.size()) break;

    offset_ = AlignVariable(dataEnd);
    if (unwritten || start.State != kVariableAdded) continue;
    const PeiVariable variable = {.Name = VariableName::Stored({name, end.NameSize}, sizeof(char16_t)),
                                  .Guid = end.VendorGuid,
                                  .Attributes = start.Attributes,
                                  .Data = {name + end.NameSize, end.DataSize}};
    if (!variable.Name.Empty()) return variable;
  }
  return std::nullopt;
}
