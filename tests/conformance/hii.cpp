#include <algorithm>
#include <span>
#include <string_view>

#include "lib/protocols.h"
#include "tests/conformance/check.h"
#include "uefi/hii_database.h"
#include "uefi/ifr.h"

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

// The package within a list, by type; none when the list has no such package.
ByteView PackageOf(const EFI_HII_PACKAGE_LIST_HEADER* list, uint8_t type) {
  const ByteView bytes = ByteView::At(list, list->PackageLength);
  for (size_t offset = sizeof *list;;) {
    const Result<EFI_HII_PACKAGE_HEADER> package = bytes.Load<EFI_HII_PACKAGE_HEADER>(offset);
    if (!package || package->Length < sizeof *package || package->Type == EFI_HII_PACKAGE_END) return {};
    if (package->Type == type) return *bytes.Slice(offset, package->Length);
    offset += package->Length;
  }
}

// The loader finds the package list in the program's image, as it finds a driver's form set; the database takes its
// forms and strings.
void CheckImagePackageList(EFI_HII_DATABASE_PROTOCOL* database, EFI_HII_STRING_PROTOCOL* strings) {
  const EFI_HII_PACKAGE_LIST_HEADER* list =
      HandleProtocol<const EFI_HII_PACKAGE_LIST_HEADER>(gImageHandle, gEfiHiiPackageListProtocolGuid).ValueOr(nullptr);
  REQUIRE(list != nullptr);
  const ByteView forms = PackageOf(list, EFI_HII_PACKAGE_FORMS);
  REQUIRE(forms.size() > sizeof(EFI_HII_PACKAGE_HEADER) + sizeof(EFI_IFR_FORM_SET));
  const auto formSet = *forms.Load<EFI_IFR_FORM_SET>(sizeof(EFI_HII_PACKAGE_HEADER));
  CHECK(formSet.Header.OpCode == EFI_IFR_FORM_SET_OP);

  // Under no driver, so that a copy that the platform published already does not stand in the way.
  EFI_HII_HANDLE handle = nullptr;
  REQUIRE(database->NewPackageList(database, list, nullptr, &handle) == EFI_SUCCESS);
  EFI_HII_HANDLE handles[128] = {};
  size_t size = sizeof handles;
  CHECK(database->ListPackageLists(database, EFI_HII_PACKAGE_FORMS, nullptr, &size, handles) == EFI_SUCCESS);
  const std::span listed(handles, size / sizeof handle);
  CHECK(std::ranges::find(listed, handle) != listed.end());

  char16_t title[64] = {};
  size = sizeof title;
  CHECK(strings->GetString(strings, "en-US", handle, formSet.FormSetTitle, title, &size, nullptr) == EFI_SUCCESS &&
        title[0] != 0);

  size = 0;
  CHECK(database->ExportPackageLists(database, handle, &size, nullptr) == EFI_BUFFER_TOO_SMALL);
  auto* exported = static_cast<EFI_HII_PACKAGE_LIST_HEADER*>(AllocateZeroPool(size));
  REQUIRE(exported != nullptr);
  CHECK(database->ExportPackageLists(database, handle, &size, exported) == EFI_SUCCESS &&
        SameBytes(PackageOf(exported, EFI_HII_PACKAGE_FORMS), forms));
  FreePool(exported);
  CHECK(database->RemovePackageList(database, handle) == EFI_SUCCESS);
}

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

  CheckImagePackageList(database, strings);
}
