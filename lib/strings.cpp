#include "lib/strings.h"

namespace {

template <typename To, typename From>
size_t CopyText(std::span<To> buffer, std::basic_string_view<From> text) {
  if (buffer.empty()) return 0;
  const size_t length = text.size() < buffer.size() ? text.size() : buffer.size() - 1;
  for (size_t i = 0; i < length; ++i) buffer[i] = static_cast<To>(static_cast<std::make_unsigned_t<From>>(text[i]));
  buffer[length] = 0;
  return length;
}

}  // namespace

size_t StrCopy(std::span<char16_t> buffer, std::u16string_view text) { return CopyText(buffer, text); }
size_t StrCopy(std::span<char16_t> buffer, std::string_view ascii) { return CopyText(buffer, ascii); }
size_t StrCopy(std::span<char> buffer, std::string_view ascii) { return CopyText(buffer, ascii); }
size_t StrCopy(std::span<char> buffer, std::u16string_view text) { return CopyText(buffer, text); }

size_t StrAppend(std::span<char16_t> buffer, std::u16string_view text) {
  if (buffer.empty()) return 0;
  const size_t length = BoundedView(buffer.data(), buffer.size() - 1).size();
  return length + CopyText(buffer.subspan(length), text);
}

PoolPtr<char16_t> StrDuplicate(std::u16string_view text) {
  PoolPtr copy(static_cast<char16_t*>(AllocateZeroPool(StrSize(text))));
  if (copy) CopyMem(copy.Get(), text.data(), text.size() * sizeof(char16_t));
  return copy;
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (ToUpper(a[i]) != ToUpper(b[i])) return false;
  }
  return true;
}
