#include "platform/engine/string_table.h"

#include "lib/protocols.h"
#include "lib/strings.h"
#include "platform/engine/languages.h"
#include "platform/engine/stores.h"
#include "uefi/hii_database.h"

namespace engine {
namespace {

constexpr size_t kStringIdCount = kEngineOwnStringBit;
constexpr size_t kLiveTextSize = 512;

constexpr Text kOwnStrings[] = {
    {kStringSaveTitle, u"Save Changes"},
    {kStringSaveQuestion, u"Save the configuration?"},
    {kStringRestoreTitle, u"Load Previous Values"},
    {kStringRestoreQuestion, u"Undo all changes since the last save?"},
    {kStringDefaultsTitle, u"Load Optimized Defaults"},
    {kStringDefaultsQuestion, u"Load optimized defaults?"},
    {kStringSubmenuText, u"Press Enter"},
    {kStringSunday, u"Sunday"},
    {kStringSunday + 1, u"Monday"},
    {kStringSunday + 2, u"Tuesday"},
    {kStringSunday + 3, u"Wednesday"},
    {kStringSunday + 4, u"Thursday"},
    {kStringSunday + 5, u"Friday"},
    {kStringSunday + 6, u"Saturday"},
    {kStringErrorTitle, u"Error"},
    {kStringSaveFailed, u"The settings could not be saved."},
    Text(kStringSaveRefused, u"These settings could not be saved:").Then(NameRefusedSettings),
    {kStringProfileDamaged, u"The file is damaged, or is not a settings profile."},
    {kStringProfileForeign, u"The profile was made by another board or BIOS version."},
    {kStringProfileOutOfRange, u"The profile holds a value that its option does not offer."},
    {kStringWrongPassword, u"Invalid Password"},
    {kStringListTitle, u"Select a Value"},
};

// What SetString has put in place of a text, in one language.
struct Replacement {
  Replacement* Next;
  EFI_HII_HANDLE Handle;
  uint16_t Id;
  const char16_t* Language;
  const char16_t* Wording;
};

constinit EFI_HII_HANDLE gOwnHandle = nullptr;
constinit std::span<const Text*> gDynamicStrings;
constinit Replacement* gReplacements = nullptr;

bool IsKnown(EFI_HII_HANDLE handle) { return handle == OwnHandle() || handle == DynamicHandle(); }

const Text* TextOf(EFI_HII_HANDLE handle, uint16_t id) {
  if (handle == DynamicHandle()) return id < gDynamicStrings.size() ? gDynamicStrings[id] : nullptr;
  if (handle != OwnHandle()) return nullptr;
  for (const Text& text : kOwnStrings) {
    if (text.Id == id) return &text;
  }
  return nullptr;
}

bool CanShareId(const Text& a, const Text& b) {
  return a.Live == b.Live && a.Argument == b.Argument && TextView(a.English) == TextView(b.English) &&
         TextView(a.Keyword) == TextView(b.Keyword);
}

// Where the text is, or else the free id that it is to get; 0 when the package is full.
uint16_t DeriveId(const Text& text) {
  constexpr size_t kRange = kStringIdCount - kFirstDerivedStringId;
  uint32_t hash = 2166136261;  // FNV-1a
  for (const char16_t c : TextView(text.English)) hash = (hash ^ c) * 16777619;
  for (size_t probe = 0; probe < kRange; ++probe) {
    const size_t id = kFirstDerivedStringId + (hash + probe) % kRange;
    if (gDynamicStrings[id] == nullptr || CanShareId(*gDynamicStrings[id], text)) return id;
  }
  return 0;
}

Result<const char16_t*> Keep(std::u16string_view text) {
  const std::span<char16_t> copy = TRY(gSession.Memory.Allocate<char16_t>(text.size() + 1));
  StrCopy(copy, text);
  return static_cast<const char16_t*>(copy.data());
}

const char16_t* ReplacementFor(EFI_HII_HANDLE handle, uint16_t id, std::u16string_view language) {
  for (const Replacement* entry = gReplacements; entry != nullptr; entry = entry->Next) {
    if (entry->Handle == handle && entry->Id == id && language == entry->Language) return entry->Wording;
  }
  return nullptr;
}

const char16_t* Translate(const char16_t* english, std::u16string_view language) {
  const char16_t* result = english;
  ForEachSet(*gSession.Forms, [&](const FormSet& set) {
    for (const Translation& translation : set.Translations) {
      if (language != translation.Language) continue;
      for (const Phrase& phrase : translation.Phrases) {
        if (TextView(english) == phrase.English) result = phrase.Translated;
      }
    }
  });
  return result;
}

}  // namespace

const char16_t* Translated(const char16_t* english) { return Translate(english, CurrentLanguage().Code); }

namespace {

char16_t* Duplicate(const char16_t* text) { return text != nullptr ? StrDuplicate(text).Release() : nullptr; }

char16_t* SharedString(uint16_t id, std::u16string_view language) {
  const auto* hii = FindProtocol<EFI_HII_STRING_PROTOCOL>(gEfiHiiStringProtocolGuid);
  char code[kEngineLanguageCodeSize];
  StrCopy(code, language);
  char16_t text[kLiveTextSize];
  size_t size = sizeof text;
  if (hii != nullptr && !IsError(hii->GetString(hii, code, gOwnHandle, id, text, &size, nullptr)))
    return Duplicate(text);
  return language != kEngineEnglish ? SharedString(id, kEngineEnglish) : nullptr;
}

Result<uint16_t> AppendString(const char16_t* wording) {
  size_t id = gDynamicStrings.size() - 1;
  while (id >= kFirstDerivedStringId && gDynamicStrings[id] != nullptr) --id;
  if (id < kFirstDerivedStringId) return Fail(EFI_OUT_OF_RESOURCES);
  Text* text = TRY(gSession.Memory.New<Text>());
  *text = Text(TRY(Keep(wording)));
  gDynamicStrings[id] = text;
  return static_cast<uint16_t>(id);
}

}  // namespace

EFI_STATUS RegisterSharedStrings() {
  const auto* list = TRY(HandleProtocol<EFI_HII_PACKAGE_LIST_HEADER>(gImageHandle, gEfiHiiPackageListProtocolGuid));
  const auto* database = TRY(LocateProtocol<EFI_HII_DATABASE_PROTOCOL>(gEfiHiiDatabaseProtocolGuid));
  return database->NewPackageList(database, list, nullptr, &gOwnHandle);
}

EFI_HII_HANDLE OwnHandle() { return gOwnHandle; }
// Opaque; only its address matters.
EFI_HII_HANDLE DynamicHandle() { return static_cast<void*>(&gDynamicStrings); }

EFI_STATUS OpenStrings() {
  gDynamicStrings = TRY(gSession.Memory.Allocate<const Text*>(kStringIdCount));
  EFI_STATUS status = EFI_SUCCESS;
  ForEachSet(*gSession.Forms, [&](const FormSet& set) {
    for (const Text& text : set.Strings) {
      if (!IsError(status)) status = AddString(text).Status();
    }
  });
  return status;
}

void CloseStrings() {
  gDynamicStrings = {};
  gReplacements = nullptr;
}

Result<uint16_t> AddString(const Text& text) {
  if (text.English == nullptr) return uint16_t{0};
  if (text.Id >= kFirstDerivedStringId) return Fail(EFI_INVALID_PARAMETER);
  const uint16_t id = text.Id != 0 ? text.Id : DeriveId(text);
  if (id == 0) return Fail(EFI_OUT_OF_RESOURCES);
  // Two different texts that claim one id are a mistake in the description.
  if (gDynamicStrings[id] != nullptr && !CanShareId(*gDynamicStrings[id], text)) return Fail(EFI_INVALID_PARAMETER);
  gDynamicStrings[id] = &text;
  return id;
}

uint16_t FindString(const char16_t* english) {
  if (gDynamicStrings.empty()) return 0;
  const Text wanted(english);
  if (const uint16_t id = DeriveId(wanted); gDynamicStrings[id] != nullptr) return id;
  for (uint16_t id = 1; id < kFirstDerivedStringId; ++id) {
    if (gDynamicStrings[id] != nullptr && CanShareId(*gDynamicStrings[id], wanted)) return id;
  }
  return 0;
}

char16_t* GetString(EFI_HII_HANDLE handle, uint16_t id, const char16_t* language) {
  if (gSession.Forms == nullptr) return nullptr;
  if (handle == EngineAnyHandle()) handle = DynamicHandle();
  if (language == nullptr) language = CurrentLanguage().Code;
  const bool wantsKeyword = TextView(language) == kEngineKeywordLanguage;

  if (const char16_t* replaced = ReplacementFor(handle, id, language)) return Duplicate(replaced);
  const Text* text = TextOf(handle, id);
  if (wantsKeyword) return text != nullptr ? Duplicate(text->Keyword) : nullptr;
  if (text == nullptr && handle == OwnHandle()) {
    if (char16_t* shared = SharedString(id, language)) return shared;
  }
  if (text == nullptr) return Duplicate(id == 0 && IsKnown(handle) ? u"" : ReplacementFor(handle, id, kEngineEnglish));

  const char16_t* wording = Translate(text->English, language);
  if (text->Live == nullptr) return Duplicate(wording);
  char16_t buffer[kLiveTextSize];
  const size_t fixedLength = StrCopy(buffer, wording);
  text->Live(gContext, text->Argument, std::span(buffer).subspan(fixedLength));
  return Duplicate(buffer);
}

EFI_STATUS SetString(EFI_HII_HANDLE handle, uint16_t id, const char16_t* language, const char16_t* text) {
  if (gSession.Forms == nullptr) return EFI_NOT_READY;
  if (!IsKnown(handle) || id == 0 || text == nullptr) return EFI_INVALID_PARAMETER;
  if (language == nullptr) language = CurrentLanguage().Code;
  // Cloning a question copies its texts onto themselves, which must not freeze a live one.
  if (const PoolPtr now(GetString(handle, id, language)); now && TextView(now.Get()) == text) return EFI_SUCCESS;

  Replacement* entry = TRY(gSession.Memory.New<Replacement>());
  *entry = {
      .Next = gReplacements, .Handle = handle, .Id = id, .Language = TRY(Keep(language)), .Wording = TRY(Keep(text))};
  gReplacements = entry;
  return EFI_SUCCESS;
}

uint16_t NewString(EFI_HII_HANDLE handle, const char16_t* text) {
  if (gSession.Forms == nullptr || handle != DynamicHandle() || text == nullptr) return 0;
  return AppendString(text).ValueOr(0);
}

}  // namespace engine
