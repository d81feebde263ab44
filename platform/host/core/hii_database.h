// The HII database and string protocols.
#pragma once

#include <list>

#include "platform/host/core/interface.h"
#include "platform/host/core/protocol_database.h"
#include "platform/host/core/string_package.h"
#include "uefi/hii_database.h"

namespace host {

class HiiDatabase {
 public:
  explicit HiiDatabase(ProtocolDatabase& protocols);

 private:
  struct Package {
    uint8_t Type;
    std::vector<uint8_t> Bytes;
  };

  // An EFI_HII_HANDLE is the address of one of these.
  struct PackageList {
    static Result<PackageList> Parse(const EFI_HII_PACKAGE_LIST_HEADER* header);
    void ExportTo(std::vector<uint8_t>& bytes) const;
    bool Has(uint8_t type, const EFI_GUID* guid) const;
    StringPackage* FindLanguage(std::string_view language);

    EFI_GUID Guid{};
    EFI_HANDLE Driver = nullptr;
    std::vector<Package> Packages;  // all but the strings
    std::vector<StringPackage> Languages;
  };

  PackageList* Find(EFI_HII_HANDLE handle);

  EFI_STATUS NewPackageList(const EFI_HII_PACKAGE_LIST_HEADER* header, EFI_HANDLE driver, EFI_HII_HANDLE* handle);
  EFI_STATUS RemovePackageList(EFI_HII_HANDLE handle);
  EFI_STATUS UpdatePackageList(EFI_HII_HANDLE handle, const EFI_HII_PACKAGE_LIST_HEADER* header);
  EFI_STATUS ListPackageLists(uint8_t type, const EFI_GUID* guid, size_t* size, EFI_HII_HANDLE* handles);
  EFI_STATUS ExportPackageLists(EFI_HII_HANDLE handle, size_t* size, EFI_HII_PACKAGE_LIST_HEADER* buffer);
  EFI_STATUS GetPackageListHandle(EFI_HII_HANDLE handle, EFI_HANDLE* driver);

  EFI_STATUS NewString(EFI_HII_HANDLE handle, EFI_STRING_ID* id, const char* language, const char16_t* languageName,
                       const char16_t* text, const EFI_FONT_INFO* font);
  EFI_STATUS GetString(const char* language, EFI_HII_HANDLE handle, EFI_STRING_ID id, char16_t* text, size_t* size,
                       EFI_FONT_INFO** font);
  EFI_STATUS SetString(EFI_HII_HANDLE handle, EFI_STRING_ID id, const char* language, const char16_t* text,
                       const EFI_FONT_INFO* font);
  EFI_STATUS GetLanguages(EFI_HII_HANDLE handle, char* languages, size_t* size);

  Interface<EFI_HII_DATABASE_PROTOCOL, HiiDatabase> database_{this};
  Interface<EFI_HII_STRING_PROTOCOL, HiiDatabase> strings_{this};
  std::list<PackageList> lists_;
};

}  // namespace host
