#include "gui/engine/util/strings.h"

#include <algorithm>

#include "lib/print.h"

namespace {

// Anything longer is taken for a missing terminator.
constexpr size_t kMaxAsciiLength = 999'999;

constinit char16_t* gNextToken = nullptr;

char16_t Unchanged(char16_t c) { return c; }

int32_t Compare(const char16_t* a, const char16_t* b, size_t count, char16_t (*fold)(char16_t)) {
  if (a == nullptr || b == nullptr || count == 0) return -1;
  for (size_t i = 0; i < count; ++i) {
    if (fold(a[i]) != fold(b[i])) return a[i] - b[i];
    if (a[i] == 0) break;
  }
  return 0;
}

char16_t* Search(const char16_t* text, const char16_t* part, char16_t (*fold)(char16_t)) {
  const size_t length = UtilStrLen(part);
  if (text == nullptr || length == 0) return nullptr;
  for (; *text != 0; ++text) {
    if (Compare(text, part, length, fold) == 0) return const_cast<char16_t*>(text);
  }
  return nullptr;
}

char16_t* CharacterAt(const char16_t* text, size_t index) {
  return index != std::u16string_view::npos ? const_cast<char16_t*>(text) + index : nullptr;
}

}  // namespace

size_t UtilStrLen(const char16_t* text) { return TextView(text).size(); }

size_t UtilAsciiStrLen(const char* text) { return text != nullptr ? BoundedView(text, SIZE_MAX).size() : 0; }

void UtilStrCpy(char16_t* destination, const char16_t* source) {
  UtilStrCpyS(destination, source, UtilStrLen(source) + 1);
}

void UtilStrCpyS(char16_t* destination, const char16_t* source, size_t size) {
  if (destination == nullptr || source == nullptr || size == 0) return;
  const std::u16string_view text = BoundedView(source, size - 1);
  StrCopy({destination, text.size() + 1}, text);
}

void UtilStrCat(char16_t* destination, const char16_t* source) {
  if (destination != nullptr) UtilStrCpy(destination + UtilStrLen(destination), source);
}

char16_t UtilStrNCat(char16_t* destination, const char16_t* source, size_t limit) {
  if (destination == nullptr || source == nullptr) return 0;
  size_t length = BoundedView(destination, limit).size();
  while (length < limit && *source != 0) destination[length++] = *source++;
  if (length < limit) destination[length] = 0;
  return *source;
}

// The source is read no further than `size` characters either, since a stored list may have lost its ends.
void UtilCopyStringList(char16_t* destination, const char16_t* source, size_t size) {
  if (destination == nullptr || source == nullptr || size == 0) return;
  size_t used = 0;
  while (used < size && source[used] != 0) {
    const size_t next = used + BoundedView(source + used, size - used).size() + 1;
    if (next >= size) break;
    used = next;
  }
  CopyMem(destination, source, used * sizeof(char16_t));
  destination[used] = 0;
}

char16_t* UtilStrDup(const char16_t* text) { return text != nullptr ? StrDuplicate(text).Release() : nullptr; }

char* UtilAsciiStrDup(const char* text) {
  if (text == nullptr) return nullptr;
  std::string_view view = BoundedView(text, kMaxAsciiLength + 1);
  if (view.size() > kMaxAsciiLength) view = {};
  auto* copy = static_cast<char*>(AllocateZeroPool(view.size() + 1));
  if (copy != nullptr) CopyMem(copy, view.data(), view.size());
  return copy;
}

void UtilAsciiToStr(char16_t* destination, const char* source, size_t size) {
  if (destination == nullptr || source == nullptr || size == 0) return;
  for (const char c : BoundedView(source, size - 1)) *destination++ = static_cast<char16_t>(static_cast<int8_t>(c));
  *destination = 0;
}

char16_t UtilStrToAsciiNoBlanks(char* destination, const char16_t* source, size_t limit) {
  if (destination == nullptr || source == nullptr) return 0;
  size_t length = 0;
  for (; *source != 0 && length < limit; ++source) {
    if (*source != u' ') destination[length++] = static_cast<char>(*source);
  }
  destination[length] = 0;
  return *source;
}

int32_t UtilStrCmp(const char16_t* a, const char16_t* b) { return Compare(a, b, SIZE_MAX, Unchanged); }

int32_t UtilStrNCmp(const char16_t* a, const char16_t* b, size_t count) { return Compare(a, b, count, Unchanged); }

int32_t UtilStriCmp(const char16_t* a, const char16_t* b) { return Compare(a, b, SIZE_MAX, ToLower); }

int32_t UtilStrniCmp(const char16_t* a, const char16_t* b, size_t count) { return Compare(a, b, count, ToLower); }

bool UtilStrStartsWith(const char16_t* text, const char16_t* prefix) {
  return text != nullptr && prefix != nullptr && TextView(text).starts_with(prefix);
}

bool UtilIsBlank(const char16_t* text) {
  return std::ranges::none_of(TextView(text), [](char16_t c) { return c > u' '; });
}

char16_t* UtilStrStr(const char16_t* text, const char16_t* part) { return Search(text, part, Unchanged); }

char16_t* UtilStriStr(const char16_t* text, const char16_t* part) { return Search(text, part, ToLower); }

char16_t* UtilStrChr(const char16_t* text, char16_t character) {
  return CharacterAt(text, TextView(text).find(character));
}

char16_t* UtilStrRChr(const char16_t* text, char16_t character) {
  return CharacterAt(text, TextView(text).rfind(character));
}

char16_t* UtilFileExtension(const char16_t* path) {
  char16_t* dot = UtilStrRChr(path, u'.');
  return dot != nullptr ? dot + 1 : nullptr;
}

char16_t* UtilStrTok(char16_t* text, const char16_t* separators) {
  if (text == nullptr) text = gNextToken;
  if (text == nullptr || UtilStrLen(separators) == 0) return nullptr;
  const std::u16string_view set = separators;
  char16_t* next = text;
  while (*next != 0 && !set.contains(*next)) ++next;
  while (set.contains(*next)) *next++ = 0;
  gNextToken = *next != 0 ? next : nullptr;
  return *text != 0 ? text : nullptr;
}

size_t UtilStrSplit(char16_t* text, char16_t separator, char16_t** parts, size_t maxParts) {
  if (text == nullptr || parts == nullptr) return 0;
  size_t count = 0;
  for (bool inPart = false; *text != 0; ++text) {
    if (*text == separator) {
      *text = 0;
      inPart = false;
    } else if (!inPart) {
      if (count == maxParts) break;
      parts[count++] = text;
      inPart = true;
    }
  }
  return count;
}

void UtilStrTrim(char16_t* text) {
  if (text == nullptr) return;
  std::u16string_view kept = text;
  while (!kept.empty() && UtilIsSpace(kept.front())) kept.remove_prefix(1);
  while (!kept.empty() && UtilIsSpace(kept.back())) kept.remove_suffix(1);
  CopyMem(text, kept.data(), kept.size() * sizeof(char16_t));
  text[kept.size()] = 0;
}

char16_t* UtilCutAtHelpMark(char16_t* text) {
  if (text == nullptr) return nullptr;
  char16_t* end = UtilStrChr(text, kHelpMark);
  if (end == nullptr) return text + UtilStrLen(text);
  while (end != text && end[-1] == u' ') --end;
  *end = 0;
  return end;
}

uint32_t UtilStrCrc32(const char16_t* text) { return Crc32(ByteView::At(text, UtilStrLen(text) * sizeof(char16_t))); }

int32_t UtilParseDecimal(const char16_t* text) {
  if (text == nullptr) return 0;
  while (*text == u' ') ++text;
  const bool negative = *text == u'-';
  if (negative) ++text;
  // Too many digits saturate, so that a range check on the result still refuses them.
  int64_t value = 0;
  for (; IsDigit(*text); ++text) value = std::min<int64_t>(value * 10 + (*text - u'0'), UINT32_MAX);
  return static_cast<int32_t>(std::clamp<int64_t>(negative ? -value : value, INT32_MIN, INT32_MAX));
}

void UtilFormatFixedPoint(char* buffer, int32_t value, uint32_t decimals) {
  if (buffer == nullptr) return;
  constexpr uint32_t kMaxDecimals = 9;
  decimals = std::min(decimals, kMaxDecimals);
  char16_t text[kFixedPointTextSize];
  if (decimals == 0) {
    Print(text, u"%d", value);
  } else {
    int64_t unit = 1;
    for (uint32_t i = 0; i < decimals; ++i) unit *= 10;
    const int64_t magnitude = std::max<int64_t>(value, -int64_t{value});
    Print(text, u"%s%ld.%0*ld", value < 0 ? u"-" : u"", magnitude / unit, decimals, magnitude % unit);
  }
  StrCopy(std::span(buffer, UtilStrLen(text) + 1), TextView(text));
}
