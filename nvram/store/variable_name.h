// A variable's name wherever it lies: in a caller's string, or in a record, where it may be stored in 8-bit characters
// or at an odd address.
#pragma once

#include <string_view>

#include "lib/bytes.h"

class VariableName {
 public:
  VariableName() = default;
  VariableName(std::u16string_view text)
      : bytes_(reinterpret_cast<const uint8_t*>(text.data())), length_(text.size()), width_(sizeof(char16_t)) {}
  VariableName(const char16_t* text) : VariableName(std::u16string_view(text)) {}

  // The name that `bytes` starts with, in characters of `width` bytes. Empty when its terminator is missing.
  static VariableName Stored(ByteView bytes, size_t width);

  bool Empty() const { return length_ == 0; }
  size_t Length() const { return length_; }
  size_t StoredSize() const { return (length_ + 1) * width_; }
  size_t Ucs2Size() const { return (length_ + 1) * sizeof(char16_t); }
  bool FitsEightBits() const;

  char16_t operator[](size_t index) const {
    const uint8_t* character = bytes_ + index * width_;
    return width_ == 1 ? character[0] : static_cast<char16_t>(character[0] | character[1] << 8);
  }
  bool operator==(const VariableName& other) const;

  // Writes the name and its terminator in characters of `width` bytes.
  void CopyTo(void* buffer, size_t width = sizeof(char16_t)) const;

 private:
  const uint8_t* bytes_ = nullptr;
  size_t length_ = 0;
  size_t width_ = 1;
};

// The size of `name` with its terminator; 0 for null; `bound` + 1 when it does not end within `bound` bytes.
size_t NvramNameSize(const char16_t* name, size_t bound);

// For the numbers in names such as "Boot00A1".
constexpr bool IsHexDigit(char16_t c) { return std::u16string_view(u"0123456789ABCDEFabcdef").contains(c); }
