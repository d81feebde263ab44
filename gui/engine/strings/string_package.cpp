#include "gui/engine/strings/string_package.h"

#include <algorithm>

#include "lib/pool.h"
#include "lib/strings.h"
#include "uefi/hii_package.h"

namespace {

constexpr size_t kLanguageOffset = offsetof(EFI_HII_STRING_PACKAGE_HDR, Language);

// The string blocks of the language's first package.
Result<ByteView> FindStringBlocks(ByteView list, std::string_view language) {
  for (size_t at = sizeof(EFI_HII_PACKAGE_LIST_HEADER);;) {
    const auto* header = TRY(list.As<EFI_HII_PACKAGE_HEADER>(at));
    if (header->Type == EFI_HII_PACKAGE_END || header->Length < sizeof *header) return Fail(EFI_NOT_FOUND);
    const ByteView package = TRY(list.Slice(at, header->Length));
    at += package.size();
    if (header->Type != EFI_HII_PACKAGE_STRINGS) continue;

    const auto* strings = TRY(package.As<EFI_HII_STRING_PACKAGE_HDR>());
    const auto code = TRY(package.ArrayAt<char>(kLanguageOffset, package.size() - kLanguageOffset));
    if (BoundedView(code.data(), code.size()) == language) return package.From(strings->StringInfoOffset);
  }
}

// Calls visit(id, the text's bytes with its terminator), up to the first block of a kind that our packages lack.
template <typename Visitor>
void ForEachText(ByteView blocks, Visitor visit) {
  size_t id = 1;
  for (size_t at = 0; at < blocks.size();) {
    const uint8_t type = blocks[at++];
    if (type == EFI_HII_SIBT_SKIP2) {
      id += blocks.Load<uint16_t>(at).ValueOr(0);
      at += sizeof(uint16_t);
      continue;
    }
    if (type != EFI_HII_SIBT_STRING_UCS2) return;

    size_t size = sizeof(char16_t);
    while (blocks.Load<char16_t>(at + size - sizeof(char16_t)).ValueOr(0) != 0) size += sizeof(char16_t);
    const Result<ByteView> text = blocks.Slice(at, size);
    if (!text) return;
    visit(id++, *text);
    at += size;
  }
}

}  // namespace

EFI_STATUS StringIndex::Build(ByteView packageList, std::string_view language, size_t capacity) {
  Free();
  if (capacity > 0) texts_ = TRY(PoolArray<const char16_t*>::Allocate(capacity)).Release();
  const Result<ByteView> blocks = FindStringBlocks(packageList, language);
  if (!blocks) return EFI_SUCCESS;

  storage_ = TRY(PoolArray<char16_t>::Allocate(blocks->size() / sizeof(char16_t))).Release().data();
  char16_t* next = storage_;
  EFI_STATUS status = EFI_SUCCESS;
  ForEachText(*blocks, [&](size_t id, ByteView text) {
    CopyMem(next, text.data(), text.size());
    if (!IsError(status)) status = SetOwnString(static_cast<uint32_t>(id), next);
    next += text.size() / sizeof(char16_t);
  });
  return status;
}

EFI_STATUS StringIndex::SetOwnString(uint32_t id, const char16_t* text) {
  constexpr size_t kStep = 256;
  if (id >= texts_.size()) {
    PoolArray<const char16_t*> grown = TRY(PoolArray<const char16_t*>::Allocate((id + kStep) / kStep * kStep));
    std::ranges::copy(texts_, grown.begin());
    FreePool(texts_.data());
    texts_ = grown.Release();
  }
  texts_[id] = text;
  return EFI_SUCCESS;
}

void StringIndex::Free() {
  FreePool(texts_.data());
  FreePool(storage_);
  *this = {};
}
