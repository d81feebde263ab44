// UEFI-style formatting into UCS-2 buffers.
//
//   %[flags][width][.precision][l]type     flags: - left, 0 zeros, + or blank for the sign; * takes a number
//   d i u x X p   numbers, 32 bits wide without l; hexadecimal is upper case, and X pads with zeros
//   s S a c       UCS-2 text, the same, ASCII text, a character
//   g r %         a GUID, the name of a status, a percent sign
//
// Arguments carry their types, so a format that does not match them prints "?" and never reads astray.
#pragma once

#include <array>
#include <span>
#include <string_view>
#include <type_traits>

#include "uefi/base.h"

struct PrintArgument {
  enum class Kind : uint8_t { Number, Text, Ascii, Guid };

  template <typename T>
    requires std::is_integral_v<T> || std::is_enum_v<T>
  constexpr PrintArgument(T number) : Type(Kind::Number), Number(static_cast<uint64_t>(number)) {}
  constexpr PrintArgument(const char16_t* text) : Type(Kind::Text), Number(SIZE_MAX), Pointer(text) {}
  constexpr PrintArgument(std::u16string_view text)
      : Type(Kind::Text), Number(text.size()), Pointer(text.empty() ? u"" : text.data()) {}
  constexpr PrintArgument(const char* text) : Type(Kind::Ascii), Number(SIZE_MAX), Pointer(text) {}
  constexpr PrintArgument(std::string_view text)
      : Type(Kind::Ascii), Number(text.size()), Pointer(text.empty() ? "" : text.data()) {}
  constexpr PrintArgument(const EFI_GUID& guid) : Type(Kind::Guid), Number(0), Pointer(&guid) {}
  PrintArgument(const void* pointer) : Type(Kind::Number), Number(reinterpret_cast<uintptr_t>(pointer)) {}

  Kind Type;
  uint64_t Number;  // for text, the most characters that it can have
  const void* Pointer = nullptr;
};

// Cuts what does not fit, terminates any buffer that is not empty, and answers the length written.
size_t PrintList(std::span<char16_t> buffer, std::u16string_view format, std::span<const PrintArgument> arguments);

template <typename... Arguments>
size_t Print(std::span<char16_t> buffer, std::u16string_view format, const Arguments&... arguments) {
  return PrintList(buffer, format, std::array<PrintArgument, sizeof...(Arguments)>{PrintArgument(arguments)...});
}

// "Not Found" and the like; empty for a value that has no name.
std::string_view StatusName(EFI_STATUS status);
