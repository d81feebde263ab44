// Texts by string id, in the current language. An id names one of the driver's own strings (the STR_ constants), or a
// string of the engine's own package (kEngineOwnStringBit), or else one of the engine's dynamic package.
#pragma once

#include <cstddef>
#include <cstdint>

#include "gui_string_ids.h"
#include "record/gui_graphics.h"
#include "uefi/base.h"
#include "uefi/hii_package.h"

inline constexpr uint32_t kOwnStringBase = 0xF8000;

constexpr bool IsOwnStringId(uint64_t id) {
  return id < TextRef::kFirstPointer && (id & kOwnStringBase) == kOwnStringBase;
}

// An index into the engine's language table.
uint32_t CurrentLanguageIndex();
void CacheLanguageIndex(uint32_t language);
// As the language calls itself.
const char16_t* GuiGetLanguageName();
// Makes it the language of the engine and of the whole firmware.
void SetPlatformLanguage(uint32_t language);

// An own string, by STR_ constant or bare number, which is good until shut-down. Untranslated ones come in
// English. An unknown one is "?????" for GetOwnString and null for LookupOwnString.
const char16_t* GetOwnString(uint32_t id);
const char16_t* LookupOwnString(uint32_t id, uint32_t language);

// Copies at most size - 1 characters. Returns 0, and an empty text, when there is no such string or it is empty.
size_t GuiGetString(uint64_t id, char16_t* buffer, size_t size);
size_t GuiGetStringInLanguage(uint32_t language, uint64_t id, char16_t* buffer, size_t size);

// Pool copies that the caller frees, or null.
char16_t* GuiDupString(TextRef text);
char16_t* GuiGetEngineString(uint32_t id, uint32_t language);

// What a statement's string says about it in the keyword language, as a value for the question's flags word.
enum GUI_STATEMENT_ATTRIBUTE : uint32_t {
  GUI_STATEMENT_PLAIN = 0,
  GUI_STATEMENT_SUBMENU = 0x10000000,
  GUI_STATEMENT_HIDDEN_ITEM = 0x20000000,
  GUI_STATEMENT_SHOW_DEFAULT = 0x30000000,
  GUI_STATEMENT_SHOW_BOOST_DEFAULT = 0x40000000,
};
GUI_STATEMENT_ATTRIBUTE GuiGetStatementAttribute(EFI_HII_HANDLE handle, uint16_t id);

// Indexes the driver's string packages for each of the engine's languages.
EFI_STATUS LoadOwnStringTables();
void FreeOwnStringTables();
