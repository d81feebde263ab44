// The HII database, which keeps package lists, and the string protocol, which reads and changes their texts.
#pragma once

#include "uefi/hii_package.h"

inline constexpr EFI_GUID gEfiHiiDatabaseProtocolGuid = Guid("EF9FC172-A1B2-4693-B327-6D32FC416042");
inline constexpr EFI_GUID gEfiHiiStringProtocolGuid = Guid("0FD96974-23AA-4CDC-B9CB-98D17750322A");
inline constexpr EFI_GUID gEfiHiiFontProtocolGuid = Guid("E9CA4775-8657-47FC-97E7-7ED65A084324");

struct EFI_FONT_INFO;

struct EFI_HII_DATABASE_PROTOCOL {
  EFI_STATUS (*NewPackageList)(const EFI_HII_DATABASE_PROTOCOL* self, const EFI_HII_PACKAGE_LIST_HEADER* list,
                               EFI_HANDLE driver, EFI_HII_HANDLE* handle);
  EFI_STATUS (*RemovePackageList)(const EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle);
  // Replaces all packages of each type that `list` holds.
  EFI_STATUS (*UpdatePackageList)(const EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle,
                                  const EFI_HII_PACKAGE_LIST_HEADER* list);
  EFI_STATUS (*ListPackageLists)(const EFI_HII_DATABASE_PROTOCOL* self, uint8_t packageType,
                                 const EFI_GUID* packageGuid, size_t* size, EFI_HII_HANDLE* handles);
  // A null handle exports every list, one after the other.
  EFI_STATUS (*ExportPackageLists)(const EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle, size_t* size,
                                   EFI_HII_PACKAGE_LIST_HEADER* buffer);
  void* PackageNotifications[2];  // not used by any driver here
  void* KeyboardLayouts[3];       // likewise
  EFI_STATUS (*GetPackageListHandle)(const EFI_HII_DATABASE_PROTOCOL* self, EFI_HII_HANDLE handle, EFI_HANDLE* driver);
};
static_assert(sizeof(EFI_HII_DATABASE_PROTOCOL) == 88);

// Sizes are in bytes and include the terminator.
struct EFI_HII_STRING_PROTOCOL {
  EFI_STATUS (*NewString)(const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE handle, EFI_STRING_ID* id,
                          const char* language, const char16_t* languageName, const char16_t* text,
                          const EFI_FONT_INFO* font);
  EFI_STATUS (*GetString)(const EFI_HII_STRING_PROTOCOL* self, const char* language, EFI_HII_HANDLE handle,
                          EFI_STRING_ID id, char16_t* text, size_t* size, EFI_FONT_INFO** font);
  EFI_STATUS (*SetString)(const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE handle, EFI_STRING_ID id,
                          const char* language, const char16_t* text, const EFI_FONT_INFO* font);
  // The codes are joined by semicolons.
  EFI_STATUS (*GetLanguages)(const EFI_HII_STRING_PROTOCOL* self, EFI_HII_HANDLE handle, char* languages, size_t* size);
  void* GetSecondaryLanguages;  // not used by any driver here
};
static_assert(sizeof(EFI_HII_STRING_PROTOCOL) == 40);
