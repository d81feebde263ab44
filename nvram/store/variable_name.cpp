#include "nvram/store/variable_name.h"

VariableName VariableName::Stored(ByteView bytes, size_t width) {
  VariableName name;
  name.bytes_ = bytes.data();
  name.width_ = width;
  for (size_t i = 0; i < bytes.size() / width; ++i) {
    if (name[i] == 0) {
      name.length_ = i;
      break;
    }
  }
  return name;
}

bool VariableName::FitsEightBits() const {
  for (size_t i = 0; i < length_; ++i) {
    if ((*this)[i] > UINT8_MAX) return false;
  }
  return true;
}

bool VariableName::operator==(const VariableName& other) const {
  if (length_ != other.length_) return false;
  // From the end, because names come in families such as Boot0001, Boot0002.
  for (size_t i = length_; i-- > 0;) {
    if ((*this)[i] != other[i]) return false;
  }
  return true;
}

void VariableName::CopyTo(void* buffer, size_t width) const {
  auto* out = static_cast<uint8_t*>(buffer);
  for (size_t i = 0; i <= length_; ++i) {
    const char16_t character = i < length_ ? (*this)[i] : u'\0';
    *out++ = static_cast<uint8_t>(character);
    if (width > 1) *out++ = static_cast<uint8_t>(character >> 8);
  }
}

size_t NvramNameSize(const char16_t* name, size_t bound) {
  if (name == nullptr) return 0;
  for (size_t i = 0; i < bound / sizeof(char16_t); ++i) {
    if (name[i] == 0) return (i + 1) * sizeof(char16_t);
  }
  return bound + 1;
}
