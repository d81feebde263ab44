/*
 * Converts between 16-bit code units and UTF-8 one character at a time, moving the bits in groups
 * of six.
 */
#include "platform/host/unicode.h"

#include <bit>
#include <cstdint>

namespace host {
namespace {

constexpr char16_t kReplacement = 0xFFFD;

char Continuation(char16_t character, int shift) { return static_cast<char>(0x80 | (character >> shift & 0x3F)); }
bool IsContinuation(char byte) { return (byte & 0xC0) == 0x80; }

}  // namespace

std::string ToUtf8(std::u16string_view text) {
  std::string result;
  for (const char16_t character : text) {
    if (character < 0x80) {
      result += static_cast<char>(character);
    } else if (character < 0x800) {
      result += {static_cast<char>(0xC0 | character >> 6), Continuation(character, 0)};
    } else {
      result += {static_cast<char>(0xE0 | character >> 12), Continuation(character, 6), Continuation(character, 0)};
    }
  }
  return result;
}

std::u16string ToUcs2(std::string_view text) {
  std::u16string result;
  for (size_t i = 0; i < text.size();) {
    const auto lead = static_cast<uint8_t>(text[i++]);
    // The run of leading one bits gives the sequence length: 0 for ASCII, 1 for a stray
    // continuation byte. For E2 82 AC it is 3, the mask 0x0F leaves 2, and the two groups that
    // follow make 0x20AC.
    const int length = std::countl_one(lead);
    uint32_t character = lead & (0x7FU >> length);
    int found = 1;
    // A byte that breaks a sequence off is not consumed, so it starts the next character. A
    // well-formed four-byte sequence is read whole and becomes one replacement.
    for (; found < length && i < text.size() && IsContinuation(text[i]); ++found) {
      character = character << 6 | (text[i++] & 0x3F);
    }
    const bool valid = length == 0 || ((length == 2 || length == 3) && found == length);
    result += valid ? static_cast<char16_t>(character) : kReplacement;
  }
  return result;
}

}  // namespace host
