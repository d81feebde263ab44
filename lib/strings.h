// UCS-2 text. Comparing and searching are std::u16string_view's; here is what writes text, always within bounds.
#pragma once

#include <span>
#include <string_view>

#include "lib/pool.h"

// The text up to its terminator, or all of it when the field is full.
template <typename Char>
constexpr std::basic_string_view<Char> BoundedView(const Char* text, size_t capacity) {
  size_t length = 0;
  while (length < capacity && text[length] != 0) ++length;
  return {text, length};
}

// Null counts as empty.
constexpr std::u16string_view TextView(const char16_t* text) { return text != nullptr ? text : u""; }

// Bytes that the text takes with its terminator.
constexpr size_t StrSize(std::u16string_view text) { return (text.size() + 1) * sizeof(char16_t); }

// These cut what does not fit, terminate any buffer that is not empty, and answer the resulting length.
size_t StrCopy(std::span<char16_t> buffer, std::u16string_view text);
size_t StrCopy(std::span<char16_t> buffer, std::string_view ascii);
size_t StrCopy(std::span<char> buffer, std::string_view ascii);
size_t StrCopy(std::span<char> buffer, std::u16string_view text);  // keeps each character's low byte
size_t StrAppend(std::span<char16_t> buffer, std::u16string_view text);

// A terminated pool copy; null when memory is short.
PoolPtr<char16_t> StrDuplicate(std::u16string_view text);

// ASCII letters only.
constexpr char16_t ToUpper(char16_t c) { return c >= u'a' && c <= u'z' ? c - (u'a' - u'A') : c; }
constexpr char16_t ToLower(char16_t c) { return c >= u'A' && c <= u'Z' ? c + (u'a' - u'A') : c; }
constexpr bool IsDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b);
