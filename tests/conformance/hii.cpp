#include <string_view>

#include "lib/protocols.h"
#include "tests/conformance/check.h"
#include "uefi/hii_database.h"

namespace {

template <size_t N>
struct [[gnu::packed]] StringBlock {
  uint8_t Type;
  char16_t Text[N];
};

// String 1 names the language, 2 and 3 are unused, and 4 is a greeting.
struct [[gnu::packed]] EnglishPackage {
  EFI_HII_STRING_PACKAGE_HDR Header;
  char RestOfLanguage[5] = "n-US";
  StringBlock<8> Name = {EFI_HII_SIBT_STRING_UCS2, u"English"};
  uint8_t Gap[2] = {EFI_HII_SIBT_SKIP1, 2};
  StringBlock<6> Greeting = {EFI_HII_SIBT_STRING_UCS2, u"Hello"};
  uint8_t End = EFI_HII_SIBT_END;
};

struct [[gnu::packed]] PackageList {
  EFI_HII_PACKAGE_LIST_HEADER Header = {Guid("0C5E7A11-6B1D-4F43-9C0A-2E1F5D7B8A03"), sizeof(PackageList)};
  EnglishPackage English = {.Header = {.Header = {sizeof(EnglishPackage), EFI_HII_PACKAGE_STRINGS},
                                       .HdrSize = offsetof(EnglishPackage, Name),
                                       .StringInfoOffset = offsetof(EnglishPackage, Name),
                                       .LanguageWindow = {},
                                       .LanguageName = 1,
                                       .Language = {'e'}}};
  EFI_HII_PACKAGE_HEADER End = {sizeof(EFI_HII_PACKAGE_HEADER), EFI_HII_PACKAGE_END};
};

constexpr EFI_STRING_ID kGreeting = 4;

void CheckStrings(EFI_HII_STRING_PROTOCOL* strings, EFI_HII_HANDLE handle) {
  char16_t text[16] = {};
  size_t size = 0;
  const auto get = [&](const char* language, EFI_STRING_ID id, size_t room = sizeof text) {
    size = room;
    return strings->GetString(strings, language, handle, id, text, &size, nullptr);
  };
  CHECK(get("en-US", kGreeting, 2) == EFI_BUFFER_TOO_SMALL && size == sizeof u"Hello");
  CHECK(get("en-US", kGreeting) == EFI_SUCCESS && std::u16string_view(text) == u"Hello");
  CHECK(get("de-DE", kGreeting) == EFI_INVALID_LANGUAGE);
  CHECK(get("en-US", 2) == EFI_NOT_FOUND && get("en-US", 99) == EFI_NOT_FOUND);

  CHECK(strings->SetString(strings, handle, kGreeting, "en-US", u"Good morning", nullptr) == EFI_SUCCESS);
  CHECK(get("en-US", kGreeting) == EFI_SUCCESS && std::u16string_view(text) == u"Good morning");
  CHECK(strings->SetString(strings, handle, 99, "en-US", u"Nowhere", nullptr) == EFI_NOT_FOUND);

  EFI_STRING_ID added = 0;
  CHECK(strings->NewString(strings, handle, &added, "en-US", nullptr, u"Bye", nullptr) == EFI_SUCCESS &&
        added == kGreeting + 1);
  CHECK(get("en-US", added) == EFI_SUCCESS && std::u16string_view(text) == u"Bye");
  char languages[16] = {};
  size = sizeof languages;
  CHECK(strings->GetLanguages(strings, handle, languages, &size) == EFI_SUCCESS &&
        std::string_view(languages) == "en-US");
}

}  // namespace

void CheckHii() {
  auto* database = FindProtocol<EFI_HII_DATABASE_PROTOCOL>(gEfiHiiDatabaseProtocolGuid);
  auto* strings = FindProtocol<EFI_HII_STRING_PROTOCOL>(gEfiHiiStringProtocolGuid);
  REQUIRE(database != nullptr && strings != nullptr);
  static constexpr PackageList kList;
  EFI_HII_HANDLE handle = nullptr;
  REQUIRE(database->NewPackageList(database, &kList.Header, gImageHandle, &handle) == EFI_SUCCESS);
  EFI_HANDLE driver = nullptr;
  CHECK(database->GetPackageListHandle(database, handle, &driver) == EFI_SUCCESS && driver == gImageHandle);
  CheckStrings(strings, handle);

  EFI_HII_HANDLE handles[128] = {};
  size_t size = sizeof handles;
  CHECK(database->ListPackageLists(database, EFI_HII_PACKAGE_STRINGS, nullptr, &size, handles) == EFI_SUCCESS);
  CHECK(handles[size / sizeof handle - 1] == handle);
  EFI_HII_PACKAGE_LIST_HEADER exported[16] = {};
  size = sizeof exported;
  CHECK(database->ExportPackageLists(database, handle, &size, exported) == EFI_SUCCESS);
  CHECK(exported->PackageListGuid == kList.Header.PackageListGuid && exported->PackageLength > sizeof kList);

  CHECK(database->RemovePackageList(database, handle) == EFI_SUCCESS);
  CHECK(database->RemovePackageList(database, handle) == EFI_NOT_FOUND);
}
