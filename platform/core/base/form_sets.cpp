// Publishes the form sets that drivers carry in their images. A driver whose forms belong to the board's setup as a
// whole leaves them to the platform, which puts every package list that holds forms into the HII database once. A list
// that the database already holds, because its driver published it itself, stays as it is.
#include <algorithm>

#include "lib/hii.h"
#include "lib/protocols.h"
#include "platform/core/base/services.h"
#include "uefi/hii_database.h"

namespace {

// The images whose lists are published; a firmware has few drivers with forms of their own.
EFI_HANDLE gPublished[16];

bool HoldsForms(const EFI_HII_PACKAGE_LIST_HEADER& list) {
  bool forms = false;
  ForEachPackage(ByteView::At(&list, list.PackageLength),
                 [&](ByteView package) { forms = forms || PackageType(package) == EFI_HII_PACKAGE_FORMS; });
  return forms;
}

bool IsInDatabase(const EFI_HII_DATABASE_PROTOCOL* database, const EFI_GUID& guid) {
  const Result<PoolArray<EFI_HII_HANDLE>> handles = ListPackageLists(database);
  if (!handles) return false;
  for (const EFI_HII_HANDLE handle : *handles) {
    const Result<PoolBytes> list = ExportPackageList(database, handle);
    const Result<EFI_HII_PACKAGE_LIST_HEADER> header =
        list ? ByteView(list->data(), list->size()).Load<EFI_HII_PACKAGE_LIST_HEADER>() : Fail(list.Status());
    if (header && header->PackageListGuid == guid) return true;
  }
  return false;
}

void PublishFormSets(EFI_EVENT, void*) {
  auto* database = FindProtocol<EFI_HII_DATABASE_PROTOCOL>(gEfiHiiDatabaseProtocolGuid);
  if (database == nullptr) return;
  for (EFI_HANDLE image : HandlesWith(gEfiHiiPackageListProtocolGuid)) {
    if (std::ranges::find(gPublished, image) != std::end(gPublished)) continue;
    EFI_HANDLE* slot = std::ranges::find(gPublished, nullptr);
    const Result<const EFI_HII_PACKAGE_LIST_HEADER*> list =
        HandleProtocol<const EFI_HII_PACKAGE_LIST_HEADER>(image, gEfiHiiPackageListProtocolGuid);
    if (slot == std::end(gPublished) || !list || *list == nullptr || !HoldsForms(**list)) continue;
    if (IsInDatabase(database, (*list)->PackageListGuid)) continue;
    EFI_HII_HANDLE published = nullptr;
    if (!IsError(database->NewPackageList(database, *list, image, &published))) *slot = image;
  }
}

}  // namespace

EFI_STATUS InstallFormSetPublisher() {
  PublishFormSets(nullptr, nullptr);
  return OnProtocolInstalled(gEfiHiiPackageListProtocolGuid, PublishFormSets).Status();
}
