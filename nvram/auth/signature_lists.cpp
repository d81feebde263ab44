#include "nvram/auth/signature_lists.h"

#include <algorithm>

#include "nvram/x509/certificate.h"

namespace {

constexpr size_t kMaxListsSize = 0x40000;
constexpr size_t kMinListSize = sizeof(EFI_SIGNATURE_LIST) + sizeof(EFI_GUID) + 1;

// The caller's data is not ours to edit, so a merge works here. No request is larger.
uint8_t gMerged[UINT16_MAX];

EFI_STATUS ValidateList(const SignatureList& list) {
  const EFI_SIGNATURE_LIST& header = list.Header;
  if (std::ranges::count(kSupportedSignatureTypes, header.SignatureType) == 0 ||
      header.SignatureListSize < kMinListSize || header.SignatureHeaderSize != 0 ||
      list.Entries.size() % header.SignatureSize != 0) {
    return EFI_INVALID_PARAMETER;
  }
  return header.SignatureType == gEfiCertX509Guid ? X509CheckRsaKeySize(list.Data(0)) : EFI_SUCCESS;
}

bool StartsWithOversizedList(ByteView data) {
  const Result<EFI_SIGNATURE_LIST> header = data.Load<EFI_SIGNATURE_LIST>();
  return header && header->SignatureListSize > data.size();
}

bool Holds(ByteView lists, const EFI_GUID& type, ByteView data) {
  while (const std::optional<SignatureList> list = NextSignatureList(lists)) {
    if (list->Header.SignatureType != type) continue;
    for (size_t i = 0; i < list->Count(); ++i) {
      if (SameBytes(list->Data(i), data)) return true;
    }
  }
  return false;
}

}  // namespace

std::optional<SignatureList> NextSignatureList(ByteView& rest) {
  const Result<EFI_SIGNATURE_LIST> header = rest.Load<EFI_SIGNATURE_LIST>();
  if (!header || header->SignatureListSize > rest.size() || header->SignatureSize < sizeof(EFI_GUID)) {
    return std::nullopt;
  }
  const ByteView whole = rest.first(header->SignatureListSize);
  const Result<ByteView> entries = whole.From(sizeof(EFI_SIGNATURE_LIST) + header->SignatureHeaderSize);
  if (!entries) return std::nullopt;
  rest = rest.subspan(whole.size());
  return SignatureList{.Header = *header, .Entries = *entries};
}

Result<size_t> AuthVarValidateSignatureLists(ByteView data) {
  if (data.size() < sizeof(EFI_SIGNATURE_LIST) || data.size() > kMaxListsSize || StartsWithOversizedList(data)) {
    return Fail(EFI_SECURITY_VIOLATION);
  }
  size_t count = 0;
  for (; !data.empty(); ++count) {
    // Nothing may trail the last list: a later append would complete it to a list that was never examined.
    const std::optional<SignatureList> list = NextSignatureList(data);
    if (!list) return Fail(EFI_INVALID_PARAMETER);
    RETURN_IF_ERROR(ValidateList(*list));
  }
  return count;
}

ByteView AuthVarMergeSignatureLists(ByteView appended, ByteView current) {
  const MutableByteView merged = gMerged;
  size_t size = 0;
  while (const std::optional<SignatureList> list = NextSignatureList(appended)) {
    EFI_SIGNATURE_LIST header = list->Header;
    size_t end = size + sizeof(header);
    for (size_t i = 0; i < list->Count(); ++i) {
      if (!Holds(current, header.SignatureType, list->Data(i))) end += CopyBytes(merged.subspan(end), list->Entry(i));
    }
    header.SignatureListSize = static_cast<uint32_t>(end - size);
    // A list of several entries keeps its header even when none of them is left.
    if (header.SignatureListSize == sizeof(header) && list->Count() == 1) continue;
    merged.Store(size, header);
    size = end;
  }
  return merged.first(size);
}
