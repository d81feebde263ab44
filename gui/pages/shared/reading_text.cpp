#include "gui/pages/shared/reading_text.h"

#include "lib/strings.h"

ReadingText SplitReading(const char16_t* text) {
  ReadingText parts = {};
  std::u16string_view rest = TextView(text);
  while (rest.starts_with(u' ')) rest.remove_prefix(1);
  if (const size_t bar = rest.find(u'|'); bar != rest.npos) {
    StrCopy(parts.Note, rest.substr(bar + 1));
    rest = rest.substr(0, bar);
  }
  if (const size_t digit = rest.find_last_of(u"0123456789"); digit != rest.npos) {
    StrCopy(parts.Unit, rest.substr(digit + 1));
    rest = rest.substr(0, digit + 1);
  }
  StrCopy(parts.Number, rest);
  return parts;
}
