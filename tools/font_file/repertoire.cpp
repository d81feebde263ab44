/*
 * Gathers character codes into ordered sets, where a repeated character counts once. Two sets are
 * spelled out as fixed ranges, while the third is read from string files, line by line, with
 * TakeCharacter shortening the line until it is empty. An unreadable file, a malformed lead byte
 * or a code above 16 bits throws, so the caller gets no partial set.
 */
#include "tools/font_file/repertoire.h"

#include <bit>
#include <charconv>
#include <fstream>
#include <stdexcept>
#include <string>
#include <string_view>

namespace {

struct CodeRange {
  char16_t First;
  char16_t Last;
};

// Starts after the space, so neither the fixed sets nor the file scan takes U+0020.
constexpr CodeRange kAscii = {u'!', u'~'};

constexpr CodeRange kCommonRanges[] = {
    kAscii,           {0x00A0, 0x017F},  // Latin-1 and Latin Extended-A
    {0x01A0, 0x01A1}, {0x01AF, 0x01B0},  // Vietnamese horned letters
    {0x1EA0, 0x1EF9},                    // and tone marks
    {0x0400, 0x04FF},                    // Cyrillic
    {0x2013, 0x2014}, {0x2018, 0x201E},  // dashes and quotation marks
    {0x2022, 0x2022}, {0x2026, 0x2026},  // bullet and ellipsis
    {0x2103, 0x2103}, {0x2122, 0x2122},  // degree Celsius and trade mark
    {0x2190, 0x2193},                    // arrows
};

void Add(Repertoire& repertoire, CodeRange range) {
  // Last is included and must stay below 0xFFFF, or the 16-bit counter would wrap and the loop
  // would not end.
  for (char16_t code = range.First; code <= range.Last; ++code) repertoire.insert(code);
}

// Removes the first character from the text.
char32_t TakeCharacter(std::string_view& text) {
  constexpr std::string_view kEscape = "\\u";
  constexpr size_t kEscapeSize = 6;
  uint32_t code = 0;
  // All four digits must be hexadecimal; otherwise the backslash is taken as a plain character.
  if (text.starts_with(kEscape) && text.size() >= kEscapeSize &&
      std::from_chars(&text[kEscape.size()], text.data() + kEscapeSize, code, 16).ptr == text.data() + kEscapeSize) {
    text.remove_prefix(kEscapeSize);
    return code;
  }
  const auto lead = static_cast<uint8_t>(text[0]);
  // The leading one bits give the sequence length. For 0xC3 0xA9 that is 2: 0xC3 leaves 3, and 3
  // << 6 | 0x29 is 0xE9.
  const auto marks = static_cast<size_t>(std::countl_one(lead));
  const size_t size = marks == 0 ? 1 : marks;
  // A single leading one marks a continuation byte, which cannot begin a character.
  if (marks == 1 || size > text.size()) throw std::runtime_error("text that is not UTF-8");
  code = lead & (0x7FU >> marks);
  for (const char byte : text.substr(1, size - 1)) code = code << 6 | (byte & 0x3F);
  text.remove_prefix(size);
  return code;
}

}  // namespace

Repertoire HeadingCharacters() {
  Repertoire repertoire = {u'°'};
  Add(repertoire, kAscii);
  return repertoire;
}

Repertoire CommonCharacters() {
  Repertoire repertoire;
  for (const CodeRange range : kCommonRanges) Add(repertoire, range);
  return repertoire;
}

Repertoire CharactersIn(std::span<const std::filesystem::path> files) {
  constexpr char32_t kFirstAfterControls = 0xA0;
  Repertoire repertoire;
  for (const std::filesystem::path& path : files) {
    std::ifstream file(path);
    if (!file) throw std::runtime_error("cannot read " + path.string());
    for (std::string line; std::getline(file, line);) {
      for (std::string_view rest = line; !rest.empty();) {
        const char32_t code = TakeCharacter(rest);
        if (code > UINT16_MAX) throw std::runtime_error(path.string() + " has a character that UCS-2 cannot hold");
        if ((code >= kAscii.First && code <= kAscii.Last) || code >= kFirstAfterControls) {
          repertoire.insert(static_cast<char16_t>(code));
        }
      }
    }
  }
  return repertoire;
}
