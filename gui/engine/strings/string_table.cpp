#include "gui/engine/strings/string_table.h"

#include <optional>
#include <string_view>

#include "gui/engine/binding/binding.h"
#include "gui/engine/strings/string_package.h"
#include "gui/engine/util/strings.h"
#include "lib/module.h"
#include "lib/protocols.h"
#include "lib/strings.h"
#include "lib/variables.h"

namespace {

constexpr std::string_view kFallbackCode = "en-US";
constexpr uint32_t kPackageStringMask = 0x7FFF;

struct OwnStrings {
  std::span<StringIndex> Languages;  // in the order of the engine's language table
  StringIndex Fallback;
  std::optional<uint32_t> Current;
};

constinit OwnStrings gStrings{};

// The field of a language's record, or the fallback for an unknown language or an empty field.
template <typename Char>
const Char* LanguageField(uint32_t language, const Char* ENGINE_LANGUAGE_RECORD::* field, const Char* fallback) {
  const Char* text = language < gEngine.Languages.size() ? gEngine.Languages[language].*field : nullptr;
  return text != nullptr && *text != 0 ? text : fallback;
}

std::string_view AsciiCode(uint32_t language) {
  return LanguageField(language, &ENGINE_LANGUAGE_RECORD::AsciiCode, kFallbackCode.data());
}

size_t CopyOut(const char16_t* text, char16_t* buffer, size_t size) {
  return buffer != nullptr ? StrCopy({buffer, size}, TextView(text)) : 0;
}

}  // namespace

uint32_t CurrentLanguageIndex() {
  if (!gStrings.Current && gEngine.Services != nullptr) {
    gStrings.Current = static_cast<uint32_t>(EngineQuery(ENGINE_QUERY_LANGUAGE_INDEX));
  }
  return gStrings.Current.value_or(0);
}

void CacheLanguageIndex(uint32_t language) { gStrings.Current = language; }

const char16_t* GuiGetLanguageName() {
  return LanguageField(CurrentLanguageIndex(), &ENGINE_LANGUAGE_RECORD::Name, u"English");
}

void SetPlatformLanguage(uint32_t language) {
  const std::string_view code = AsciiCode(language);
  if (gEngine.CurrentLanguage == nullptr || code == gEngine.CurrentLanguage) return;
  const size_t length = StrCopy(std::span(gEngine.CurrentLanguage, kEngineLanguageCodeSize), code);
  gEngine.Utilities->WriteVariable(u"PlatformLang", &gEfiGlobalVariableGuid, VARIABLE_NV_BS_RT, gEngine.CurrentLanguage,
                                   length + 1);
  if (gEngine.CallbackMethods != nullptr) gEngine.CallbackMethods->LanguageChanged(gEngine.CallbackMethods->Context);
}

const char16_t* LookupOwnString(uint32_t id, uint32_t language) {
  const uint32_t number = id & kPackageStringMask;
  const char16_t* text = language < gStrings.Languages.size() ? gStrings.Languages[language].Find(number) : nullptr;
  return text != nullptr ? text : gStrings.Fallback.Find(number);
}

const char16_t* GetOwnString(uint32_t id) {
  const char16_t* text = LookupOwnString(id, CurrentLanguageIndex());
  return text != nullptr ? text : u"?????";
}

char16_t* GuiGetEngineString(uint32_t id, uint32_t language) {
  if (gEngine.Services == nullptr) return nullptr;
  const char16_t* code = LanguageField(language, &ENGINE_LANGUAGE_RECORD::Code, kEngineEnglish);
  if ((id & kOwnStringBase) == kEngineOwnStringBit) {
    return gEngine.Services->GetString(gEngine.EngineHandle, id & kPackageStringMask, code);
  }
  return gEngine.Services->GetString(gEngine.DynamicHandle, static_cast<uint16_t>(id), code);
}

size_t GuiGetStringInLanguage(uint32_t language, uint64_t id, char16_t* buffer, size_t size) {
  const TextRef text = id;
  if (!text.IsId()) return CopyOut(text.Pointer(), buffer, size);
  if (IsOwnStringId(id)) return CopyOut(LookupOwnString(text.Id(), language), buffer, size);
  const PoolPtr<char16_t> copy(GuiGetEngineString(text.Id(), language));
  return CopyOut(copy.Get(), buffer, size);
}

size_t GuiGetString(uint64_t id, char16_t* buffer, size_t size) {
  return GuiGetStringInLanguage(CurrentLanguageIndex(), id, buffer, size);
}

char16_t* GuiDupString(TextRef text) {
  if (!text.IsId()) return UtilStrDup(text.Pointer());
  if (IsOwnStringId(text.Id())) return UtilStrDup(GetOwnString(text.Id()));
  return GuiGetEngineString(text.Id(), CurrentLanguageIndex());
}

GUI_STATEMENT_ATTRIBUTE GuiGetStatementAttribute(EFI_HII_HANDLE handle, uint16_t id) {
  const PoolPtr<char16_t> copy(gEngine.Services->GetString(handle, id, kEngineKeywordLanguage));
  const std::u16string_view word = TextView(copy.Get());
  if (word == u"SUBMENU") return GUI_STATEMENT_SUBMENU;
  if (word == u"HIDDEN_ITEM") return GUI_STATEMENT_HIDDEN_ITEM;
  if (word == u"SHOW_DEFAULT") return GUI_STATEMENT_SHOW_DEFAULT;
  if (word.starts_with(u"SHOW_EXPO_BOOST_DEFAULT")) return GUI_STATEMENT_SHOW_BOOST_DEFAULT;
  return GUI_STATEMENT_PLAIN;
}

EFI_STATUS LoadOwnStringTables() {
  FreeOwnStringTables();
  const auto* list =
      TRY(HandleProtocol<const EFI_HII_PACKAGE_LIST_HEADER>(gImageHandle, gEfiHiiPackageListProtocolGuid));
  const ByteView packages = ByteView::At(list, list->PackageLength);

  // English is the fallback even when the engine does not offer it: every own string has an English text, and
  // another language would leave the untranslated ones without any.
  RETURN_IF_ERROR(gStrings.Fallback.Build(packages, kFallbackCode));
  gStrings.Languages = TRY(PoolArray<StringIndex>::Allocate(gEngine.Languages.size())).Release();
  for (uint32_t language = 0; language < gStrings.Languages.size(); ++language) {
    if (AsciiCode(language) == kFallbackCode) continue;
    RETURN_IF_ERROR(gStrings.Languages[language].Build(packages, AsciiCode(language), gStrings.Fallback.Capacity()));
  }
  return EFI_SUCCESS;
}

void FreeOwnStringTables() {
  for (StringIndex& index : gStrings.Languages) index.Free();
  FreePool(gStrings.Languages.data());
  gStrings.Fallback.Free();
  gStrings = {};
}
