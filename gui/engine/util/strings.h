// UCS-2 and ASCII strings. Sizes count characters, and every function accepts null pointers.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lib/strings.h"

// Separates the columns of an engine text, such as a prompt from its help.
inline constexpr char16_t kHelpMark = 0x7F;

constexpr bool UtilIsDigit(char16_t c) { return IsDigit(c); }
constexpr bool UtilIsAlpha(char16_t c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'); }
constexpr bool UtilIsNumberChar(char16_t c) { return UtilIsDigit(c) || c == u'+' || c == u'-' || c == u'.'; }
constexpr bool UtilIsSpace(char16_t c) { return c == u' ' || c == u'\t' || c == u'\n'; }
constexpr char16_t UtilToLower(char16_t c) { return ToLower(c); }
constexpr char16_t UtilToUpper(char16_t c) { return ToUpper(c); }

size_t UtilStrLen(const char16_t* text);
size_t UtilAsciiStrLen(const char* text);

void UtilStrCpy(char16_t* destination, const char16_t* source);
// Copies at most size - 1 characters and terminates.
void UtilStrCpyS(char16_t* destination, const char16_t* source, size_t size);
void UtilStrCat(char16_t* destination, const char16_t* source);
// The limit counts the characters already there. A result of exactly `limit` characters is not terminated, so pass a
// limit below the size of a zeroed buffer. Returns the first character that did not fit, or 0.
char16_t UtilStrNCat(char16_t* destination, const char16_t* source, size_t limit);
// Copies a list of strings that ends with an empty one; only whole strings are taken.
void UtilCopyStringList(char16_t* destination, const char16_t* source, size_t size);

// Copies from the pool, which the caller frees.
char16_t* UtilStrDup(const char16_t* text);
char* UtilAsciiStrDup(const char* text);

void UtilAsciiToStr(char16_t* destination, const char* source, size_t size);
// Writes at most `limit` characters and a terminator. Returns the character it stopped at, 0 at the end.
char16_t UtilStrToAsciiNoBlanks(char* destination, const char16_t* source, size_t limit);

// The difference of the first differing characters; -1 for a null pointer or a count of 0.
int32_t UtilStrCmp(const char16_t* a, const char16_t* b);
int32_t UtilStrNCmp(const char16_t* a, const char16_t* b, size_t count);
int32_t UtilStriCmp(const char16_t* a, const char16_t* b);
int32_t UtilStrniCmp(const char16_t* a, const char16_t* b, size_t count);
bool UtilStrStartsWith(const char16_t* text, const char16_t* prefix);
bool UtilIsBlank(const char16_t* text);

// Null when absent. An empty part and the terminator are never found.
char16_t* UtilStrStr(const char16_t* text, const char16_t* part);
char16_t* UtilStriStr(const char16_t* text, const char16_t* part);
char16_t* UtilStrChr(const char16_t* text, char16_t character);
char16_t* UtilStrRChr(const char16_t* text, char16_t character);
char16_t* UtilFileExtension(const char16_t* path);

// A null text continues the previous one, so uses must not nest. A text that begins with a separator yields null first.
char16_t* UtilStrTok(char16_t* text, const char16_t* separators);
// Splits in place, taking runs of the separator as one. Returns the number of parts.
size_t UtilStrSplit(char16_t* text, char16_t separator, char16_t** parts, size_t maxParts);
void UtilStrTrim(char16_t* text);
// Ends the text at its first kHelpMark, less the blanks before it. Returns the new end.
char16_t* UtilCutAtHelpMark(char16_t* text);

uint32_t UtilStrCrc32(const char16_t* text);
int32_t UtilParseDecimal(const char16_t* text);

inline constexpr size_t kFixedPointTextSize = 16;
// 12345 with 2 decimals is "123.45". At most 9 decimals; the buffer takes up to kFixedPointTextSize characters.
void UtilFormatFixedPoint(char* buffer, int32_t value, uint32_t decimals);
